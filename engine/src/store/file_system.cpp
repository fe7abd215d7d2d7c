/*
 * Passes file operations to POSIX calls and returns each failure as a negative errno, so callers
 * compare results with values such as -ENOENT. No state is kept between calls: a descriptor from
 * Open is the caller's to Close. SyncDir and ReadFile close the ones they open.
 */
#include "engine/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

int Result(int rc) { return rc < 0 ? -errno : rc; }

}  // namespace

int RealFileSystem::Open(const std::string& path, int flags, mode_t mode)
{
    return Result(::open(path.c_str(), flags, mode));
}

// Not routed through Result, whose int could narrow the count. Short writes and -EINTR go back as
// they are; WriteAll in store.cpp loops over both.
ssize_t RealFileSystem::Write(int fd, const void* data, size_t size)
{
    const ssize_t n = ::write(fd, data, size);
    return n < 0 ? -errno : n;
}

int RealFileSystem::Fsync(int fd) { return Result(::fsync(fd)); }

int RealFileSystem::Close(int fd) { return Result(::close(fd)); }

int RealFileSystem::Rename(const std::string& from, const std::string& to)
{
    return Result(::rename(from.c_str(), to.c_str()));
}

int RealFileSystem::Unlink(const std::string& path) { return Result(::unlink(path.c_str())); }

int RealFileSystem::MakeDir(const std::string& path, mode_t mode) { return Result(::mkdir(path.c_str(), mode)); }

int RealFileSystem::SyncDir(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    // Result takes errno before close can change it, and a sync error outranks a close error.
    const int synced = Result(::fsync(fd));
    const int closed = Result(::close(fd));
    return synced < 0 ? synced : closed;
}

int RealFileSystem::ReadFile(const std::string& path, size_t maxBytes, std::string& contents)
{
    contents.clear();
    // Without O_NONBLOCK, a FIFO put where a save should be would hold the
    // open until something wrote to it: forever, at the game's start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -errno;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -EINVAL;
    }
    int rc = 0;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            rc = -errno;
            break;
        }
        if (n == 0) break;
        // Exactly maxBytes still passes. With a limit of 10000, a second full read would make
        // 16384, so nothing more is appended.
        if (contents.size() + size_t(n) > maxBytes) {
            rc = -EFBIG;
            break;
        }
        contents.append(buffer, size_t(n));
    }
    // A read-only descriptor has nothing left to lose at close.
    ::close(fd);
    if (rc < 0) contents.clear();
    return rc;
}

int RealFileSystem::Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symlink counts as present and MoveAside picks
    // another name.
    if (::lstat(path.c_str(), &info) == 0) return 1;
    return errno == ENOENT ? 0 : -errno;
}

// LOCK_NB returns -EWOULDBLOCK at once when the lock is held elsewhere; TakeLock relies on that
// code.
int RealFileSystem::Lock(int fd) { return Result(::flock(fd, LOCK_EX | LOCK_NB)); }

}  // namespace engine
