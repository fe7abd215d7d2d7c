#pragma once
// The file calls the save store makes, behind one seam so that tests can
// fail any of them or replay them against a model of what survives a crash.
//
// Every call returns a negative errno value on failure; on success it returns
// what the POSIX call would (a descriptor, a byte count, or 0). Nothing here
// retries: the store decides what a failure means.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // open(2). Returns the descriptor.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // One write(2): may write fewer bytes than asked, or return -EINTR.
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    // rename(2): replaces `to` if it exists.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // mkdir(2) of one directory; -EEXIST when the name is taken.
    virtual int MakeDir(const std::string& path, mode_t mode) = 0;
    // Makes the directory's entries (created, renamed, removed names) durable:
    // open(O_RDONLY | O_DIRECTORY) + fsync + close.
    virtual int SyncDir(const std::string& path) = 0;
    // Reads a whole file into `contents`; -EFBIG when it is longer than
    // maxBytes, -EINVAL when the name is not a regular file (a FIFO, a
    // device, a folder). Never waits for a writer.
    virtual int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) = 0;
    // 1 when the name exists (any kind of file), 0 when it does not.
    virtual int Exists(const std::string& path) = 0;
    // flock(fd, LOCK_EX | LOCK_NB): -EWOULDBLOCK while another open file
    // description holds the lock, in this process or another. Closing the
    // descriptor lets it go.
    virtual int Lock(int fd) = 0;
};

// The real calls, straight to the operating system.
class RealFileSystem final : public FileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int MakeDir(const std::string& path, mode_t mode) override;
    int SyncDir(const std::string& path) override;
    int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) override;
    int Exists(const std::string& path) override;
    int Lock(int fd) override;
};

}  // namespace engine
