// Fuzz target: the save-file reader, alone and inside the store.
//
// An input is one save file, or two apart by the first NUL byte (the two
// slots). Each is parsed on its own: a valid one, written out again, must
// read back the same. Then a store opens them in a folder held in memory,
// flushes one more value and is opened again: what the second store loads
// must be exactly what the first one held, whatever the files said (a
// sequence number at the largest a save can hold once made every later save
// lose to it).
#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/store.h"
#include "store/save_file.h"

namespace {

const std::string kFolder = "/saves";

// Files and one folder in memory; every call works, and writes land at once.
class MemoryFileSystem final : public engine::FileSystem {
public:
    std::map<std::string, std::string> files;

    int Open(const std::string& path, int flags, mode_t) override
    {
        if (path.rfind(kFolder + "/", 0) != 0) return -ENOENT;
        if (!files.count(path) && !(flags & O_CREAT)) return -ENOENT;
        if (flags & O_TRUNC) files[path].clear();
        files.try_emplace(path);
        open_[next_] = path;
        return next_++;
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        files[open_.at(fd)].append(static_cast<const char*>(data), size);
        return ssize_t(size);
    }
    int Fsync(int) override { return 0; }
    int Close(int fd) override
    {
        if (lockHolder_ == fd) lockHolder_ = -1;
        open_.erase(fd);
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        const auto found = files.find(from);
        if (found == files.end()) return -ENOENT;
        std::string bytes = std::move(found->second);
        files.erase(found);
        files[to] = std::move(bytes);
        return 0;
    }
    int Unlink(const std::string& path) override { return files.erase(path) ? 0 : -ENOENT; }
    int MakeDir(const std::string& path, mode_t) override { return path == kFolder || path == "/" ? -EEXIST : -EACCES; }
    int SyncDir(const std::string&) override { return 0; }
    int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) override
    {
        contents.clear();
        const auto found = files.find(path);
        if (found == files.end()) return -ENOENT;
        if (found->second.size() > maxBytes) return -EFBIG;
        contents = found->second;
        return 0;
    }
    int Exists(const std::string& path) override { return path == kFolder || path == "/" || files.count(path); }
    int Lock(int fd) override
    {
        if (lockHolder_ >= 0 && lockHolder_ != fd) return -EWOULDBLOCK;
        lockHolder_ = fd;
        return 0;
    }

private:
    std::map<int, std::string> open_;
    int next_ = 3;
    int lockHolder_ = -1;
};

void CheckRoundTrip(std::string_view text)
{
    const engine::ParsedSave parsed = engine::ParseSave(text);
    if (!parsed.problem.empty()) return;
    if (!parsed.sequence) std::abort();
    const engine::ParsedSave again = engine::ParseSave(engine::FormatSave(*parsed.sequence, parsed.values));
    if (!again.problem.empty() || again.sequence != parsed.sequence || again.values != parsed.values) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::log::SetEcho(false);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    MemoryFileSystem disk;
    disk.files[kFolder + "/progress.0.save"] = std::string(input.substr(0, split));
    if (split != std::string_view::npos)
        disk.files[kFolder + "/progress.1.save"] = std::string(input.substr(split + 1));
    for (const auto& [path, text] : disk.files) CheckRoundTrip(text);

    // A few keys with ranges, so that salvage both keeps and drops lines.
    const engine::SalvageRanges ranges = {{"KnifeSave", {0, 3}}, {"Step", {-5, 9}}, {"FuzzProbe", {0, 1}}};
    std::map<std::string, int32_t> held;
    {
        engine::Store store(kFolder, &disk, ranges);
        store.SetInt("FuzzProbe", store.GetInt("FuzzProbe") == 1 ? 0 : 1);
        if (!store.Flush()) std::abort();
        held = store.Values();
    }
    engine::Store again(kFolder, &disk, ranges);
    if (again.Values() != held) std::abort();
    engine::log::Clear();
    return 0;
}
