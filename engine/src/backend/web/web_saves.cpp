/*
 * Forwards the save store's file calls to the real file system and hooks one of them: a folder
 * sync that succeeds also starts a copy of the save folder into IndexedDB. Callers share one
 * instance through SaveFiles.
 */
#ifdef __EMSCRIPTEN__
#include "backend/web/web_saves.h"

#include <emscripten.h>

namespace engine::web {
namespace {

// Starts a copy of the save folder into IndexedDB, or, while one is on its
// way, asks for one more after it (web/pre.js).
EM_JS(void, CopySavesToIndexedDb, (), { Module.escapeSaves.copy(); });

class CopiedSaves final : public FileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override { return fs_.Open(path, flags, mode); }
    ssize_t Write(int fd, const void* data, size_t size) override { return fs_.Write(fd, data, size); }
    int Fsync(int fd) override { return fs_.Fsync(fd); }
    int Close(int fd) override { return fs_.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override { return fs_.Rename(from, to); }
    int Unlink(const std::string& path) override { return fs_.Unlink(path); }
    int MakeDir(const std::string& path, mode_t mode) override { return fs_.MakeDir(path, mode); }
    int SyncDir(const std::string& path) override
    {
        const int rc = fs_.SyncDir(path);
        // The copy is only started here, so a return of 0 means the folder sync worked, not that
        // IndexedDB holds the data yet. A failed sync starts no copy.
        if (rc == 0) CopySavesToIndexedDb();
        return rc;
    }
    int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) override
    {
        return fs_.ReadFile(path, maxBytes, contents);
    }
    int Exists(const std::string& path) override { return fs_.Exists(path); }
    int Lock(int fd) override { return fs_.Lock(fd); }

private:
    RealFileSystem fs_;
};

}  // namespace

FileSystem& SaveFiles()
{
    // Built on the first call and kept, so a store reopened later gets the same object.
    static CopiedSaves files;
    return files;
}

}  // namespace engine::web
#endif
