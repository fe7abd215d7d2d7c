// Power loss at every call of a run of flushes, against a model of what a
// disk keeps when it loses power:
//  - file data written but not fsynced may be lost, kept, or torn (its first
//    half kept);
//  - directory changes (create, rename, unlink, mkdir) are kept only once the
//    directory holding them is fsynced; before that, any prefix of them in the
//    order they were made may survive;
//  - a name whose parent folder did not survive is gone with it.
// The run is recorded once; the disk after call k does not depend on what
// would have come after it, so the image taken after call k is the crash
// "after call k". Every image, every data variant and every prefix of pending
// directory changes is loaded by a fresh Store and must hold exactly the last
// flushed state or the one being flushed.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

using Values = std::map<std::string, int32_t>;

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class DataLoss { kLost, kKept, kTorn };
const char* Name(DataLoss loss)
{
    switch (loss) {
    case DataLoss::kLost: return "unsynced data lost";
    case DataLoss::kKept: return "unsynced data kept";
    case DataLoss::kTorn: return "unsynced data torn";
    }
    return "";
}

class SimFileSystem final : public engine::FileSystem {
public:
    struct Inode {
        std::string data;    // what a reader sees now
        std::string synced;  // what survives for sure
    };
    struct Entry {
        bool isDir = false;
        int inode = -1;
    };
    using Entries = std::map<std::string, Entry>;
    struct Op {
        enum Kind { kCreate, kRename, kUnlink, kMakeDir } kind;
        std::string path;
        std::string to;
        int inode = -1;
        std::string Dir() const { return ParentOf(path); }
    };
    // Everything needed to say what a crash at this moment could leave.
    struct Image {
        std::string root;  // always there; every other name needs all its parents
        Entries durable;
        std::vector<Op> pending;
        std::map<int, Inode> inodes;

        // Names and contents after a crash that keeps the first `keptOps`
        // pending directory changes and treats unsynced data as `loss` says.
        std::map<std::string, std::optional<std::string>> After(DataLoss loss, size_t keptOps) const
        {
            Entries entries = durable;
            for (size_t i = 0; i < keptOps; ++i) Apply(entries, pending[i]);
            std::map<std::string, std::optional<std::string>> disk;
            for (const auto& [path, entry] : entries) {
                if (!Reachable(entries, path)) continue;  // its folder was lost
                if (entry.isDir) {
                    disk[path] = std::nullopt;
                    continue;
                }
                const Inode& inode = inodes.at(entry.inode);
                std::string content = inode.synced;
                if (inode.data != inode.synced) {
                    if (loss == DataLoss::kKept) content = inode.data;
                    if (loss == DataLoss::kTorn) content = inode.data.substr(0, inode.data.size() / 2);
                }
                disk[path] = content;
            }
            return disk;
        }

        bool Reachable(const Entries& entries, const std::string& path) const
        {
            for (std::string dir = ParentOf(path); dir != root; dir = ParentOf(dir)) {
                auto found = entries.find(dir);
                if (found == entries.end() || !found->second.isDir) return false;
            }
            return true;
        }
    };

    // A disk holding exactly these names below `root`, all of it durable.
    explicit SimFileSystem(std::string root, const std::map<std::string, std::optional<std::string>>& disk = {})
    {
        image_.root = std::move(root);
        for (const auto& [path, content] : disk) {
            if (!content) {
                image_.durable[path] = {true, -1};
                continue;
            }
            const int id = nextInode_++;
            image_.inodes[id] = {*content, *content};
            image_.durable[path] = {false, id};
        }
        live_ = image_.durable;
    }

    void OnEveryCall(std::function<void()> hook) { hook_ = std::move(hook); }
    const Image& Now() const { return image_; }
    int CallCount() const { return calls_; }

    int Open(const std::string& path, int flags, mode_t) override
    {
        Called done(*this);
        if (!IsDir(ParentOf(path))) return -ENOENT;
        auto found = live_.find(path);
        int id;
        if (found != live_.end()) {
            if (found->second.isDir) return -EISDIR;
            id = found->second.inode;
            if (flags & O_TRUNC) image_.inodes[id].data.clear();
        } else {
            if (!(flags & O_CREAT)) return -ENOENT;
            id = nextInode_++;
            image_.inodes[id] = {};
            Record({Op::kCreate, path, "", id});
        }
        const int fd = nextFd_++;
        open_[fd] = {id, 0};
        return fd;
    }

    ssize_t Write(int fd, const void* data, size_t size) override
    {
        Called done(*this);
        auto found = open_.find(fd);
        if (found == open_.end()) return -EBADF;
        // Small pieces, so a crash can also land between the writes of one file.
        const size_t n = std::min<size_t>(size, 64);
        std::string& bytes = image_.inodes[found->second.inode].data;
        const size_t offset = found->second.offset;
        if (bytes.size() < offset + n) bytes.resize(offset + n);
        bytes.replace(offset, n, static_cast<const char*>(data), n);
        found->second.offset += n;
        return ssize_t(n);
    }

    int Fsync(int fd) override
    {
        Called done(*this);
        auto found = open_.find(fd);
        if (found == open_.end()) return -EBADF;
        Inode& inode = image_.inodes[found->second.inode];
        inode.synced = inode.data;
        return 0;
    }

    int Close(int fd) override
    {
        Called done(*this);
        return open_.erase(fd) ? 0 : -EBADF;
    }

    int Rename(const std::string& from, const std::string& to) override
    {
        Called done(*this);
        auto found = live_.find(from);
        if (found == live_.end()) return -ENOENT;
        if (!IsDir(ParentOf(to))) return -ENOENT;
        if (ParentOf(from) != ParentOf(to)) return -EXDEV;  // the store never needs it
        Record({Op::kRename, from, to, found->second.inode});
        return 0;
    }

    int Unlink(const std::string& path) override
    {
        Called done(*this);
        auto found = live_.find(path);
        if (found == live_.end()) return -ENOENT;
        if (found->second.isDir) return -EISDIR;
        Record({Op::kUnlink, path, "", -1});
        return 0;
    }

    int MakeDir(const std::string& path, mode_t) override
    {
        Called done(*this);
        if (path == image_.root || live_.count(path)) return -EEXIST;
        if (!IsDir(ParentOf(path))) return -ENOENT;
        Record({Op::kMakeDir, path, "", -1});
        return 0;
    }

    int SyncDir(const std::string& path) override
    {
        Called done(*this);
        if (!IsDir(path)) return -ENOENT;
        std::vector<Op> rest;
        for (const Op& op : image_.pending) {
            if (op.Dir() == path)
                Apply(image_.durable, op);
            else
                rest.push_back(op);
        }
        image_.pending = std::move(rest);
        return 0;
    }

    int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) override
    {
        Called done(*this);
        auto found = live_.find(path);
        if (found == live_.end()) return -ENOENT;
        if (found->second.isDir) return -EISDIR;
        contents = image_.inodes[found->second.inode].data;
        return contents.size() > maxBytes ? -EFBIG : 0;
    }

    int Exists(const std::string& path) override
    {
        Called done(*this);
        return path == image_.root || live_.count(path) ? 1 : 0;
    }

    int Lock(int) override
    {
        Called done(*this);
        return 0;
    }

private:
    // Runs the hook once the call has had its effect.
    struct Called {
        explicit Called(SimFileSystem& fs) : fs(fs) {}
        ~Called()
        {
            ++fs.calls_;
            if (fs.hook_) fs.hook_();
        }
        SimFileSystem& fs;
    };
    struct OpenFile {
        int inode;
        size_t offset;
    };

    static void Apply(Entries& entries, const Op& op)
    {
        switch (op.kind) {
        case Op::kCreate: entries[op.path] = {false, op.inode}; break;
        case Op::kMakeDir: entries[op.path] = {true, -1}; break;
        case Op::kUnlink: entries.erase(op.path); break;
        case Op::kRename:
            if (auto found = entries.find(op.path); found != entries.end()) {
                const Entry moved = found->second;
                entries.erase(found);
                entries[op.to] = moved;
            }
            break;
        }
    }

    bool IsDir(const std::string& path) const
    {
        if (path == image_.root) return true;
        auto found = live_.find(path);
        return found != live_.end() && found->second.isDir;
    }

    void Record(const Op& op)
    {
        Apply(live_, op);
        image_.pending.push_back(op);
    }

    Image image_;
    Entries live_;  // what the running program sees: durable plus every pending change
    std::map<int, OpenFile> open_;
    int nextInode_ = 0;
    int nextFd_ = 3;
    int calls_ = 0;
    std::function<void()> hook_;
};

std::string Show(const Values& values)
{
    std::ostringstream out;
    out << "{";
    for (const auto& [key, value] : values) out << " " << key << "=" << value;
    out << " }";
    return out.str();
}

class StoreCrashTest : public ::testing::Test {
protected:
    static constexpr const char* kRoot = "/sim";
    static constexpr const char* kFolder = "/sim/save/progress";

    struct Checkpoint {
        int call;
        SimFileSystem::Image image;
        Values last;
        std::optional<Values> next;
    };

    void SetUp() override
    {
        engine::log::SetEcho(false);
        engine::log::Clear();
    }

    void Record(SimFileSystem& fs)
    {
        checkpoints_.push_back({fs.CallCount(), fs.Now(), last_, next_});
        fs.OnEveryCall([this, &fs] { checkpoints_.push_back({fs.CallCount(), fs.Now(), last_, next_}); });
    }

    void FlushState(engine::Store& store, const Values& state, SimFileSystem& fs)
    {
        for (const auto& [key, value] : state) store.SetInt(key, value);
        next_ = store.Values();
        const int before = fs.CallCount();
        ASSERT_TRUE(store.Flush());
        flushCalls_.push_back(fs.CallCount() - before);
        last_ = store.Values();
        next_.reset();
    }

    // Loads every crash outcome of every checkpoint. `mustKeep` is content
    // that has to be on the disk under some name in every outcome.
    void CheckEveryCrash(bool quietRecovery, const std::string& mustKeep = "")
    {
        size_t outcomes = 0;
        for (const Checkpoint& point : checkpoints_) {
            for (DataLoss loss : {DataLoss::kLost, DataLoss::kKept, DataLoss::kTorn}) {
                for (size_t kept = 0; kept <= point.image.pending.size(); ++kept) {
                    ++outcomes;
                    const auto disk = point.image.After(loss, kept);
                    SCOPED_TRACE("crash after call " + std::to_string(point.call) + ", " + Name(loss) + ", " +
                                 std::to_string(kept) + " of " + std::to_string(point.image.pending.size()) +
                                 " pending directory changes kept");
                    if (!mustKeep.empty()) {
                        bool found = false;
                        for (const auto& [path, content] : disk) found = found || content == mustKeep;
                        EXPECT_TRUE(found) << "damaged save lost";
                    }
                    SimFileSystem after(kRoot, disk);
                    engine::log::Clear();
                    engine::Store store(kFolder, &after);
                    const bool expected = store.Values() == point.last || (point.next && store.Values() == *point.next);
                    EXPECT_TRUE(expected) << "loaded " << Show(store.Values()) << ", last flushed " << Show(point.last)
                                          << ", being flushed " << (point.next ? Show(*point.next) : "none");
                    if (quietRecovery) {
                        EXPECT_TRUE(engine::log::Lines().empty()) << engine::log::Lines().front();
                    }

                    // Whatever the crash left, play goes on and saves again.
                    store.SetInt("AfterCrash", 1);
                    ASSERT_TRUE(store.Flush());
                    engine::Store reloaded(kFolder, &after);
                    EXPECT_EQ(reloaded.Values(), store.Values());
                    if (HasFailure()) return;  // one broken outcome tells enough
                }
            }
        }
        std::string perFlush;
        for (int calls : flushCalls_) perFlush += " " + std::to_string(calls);
        std::printf("[  crash   ] %zu crash points, %zu disk outcomes loaded; calls per flush:%s\n",
                    checkpoints_.size(), outcomes, perFlush.c_str());
    }

    std::vector<Checkpoint> checkpoints_;
    std::vector<int> flushCalls_;
    Values last_;
    std::optional<Values> next_;
};

Values ManyKeys(int32_t step)
{
    Values values = {{"Step", step}, {"Big", INT32_MAX}, {"Small", INT32_MIN}, {"Neg", -5 - step}};
    for (int i = 0; i < 20; ++i) values["Room" + std::to_string(i) + ".Seen"] = step * 100 + i;
    return values;
}

TEST_F(StoreCrashTest, FreshInstallThenRestartCrashAtEveryCall)
{
    SimFileSystem fs(kRoot);
    Record(fs);
    {
        engine::Store store(kFolder, &fs);  // makes /sim/save and /sim/save/progress
        FlushState(store, {{"Step", 1}}, fs);
        FlushState(store, {{"Step", 2}, {"Door.Red", 1}}, fs);
        FlushState(store, ManyKeys(3), fs);
    }
    {
        engine::Store store(kFolder, &fs);  // a restart reading what the first session left
        EXPECT_EQ(store.Values(), last_);
        FlushState(store, ManyKeys(4), fs);
        FlushState(store, {{"Step", 5}}, fs);
        FlushState(store, {{"Neg", 77}}, fs);
    }
    fs.OnEveryCall(nullptr);
    CheckEveryCrash(/*quietRecovery=*/true);
}

TEST_F(StoreCrashTest, DamagedSaveIsNeverLostWhileFlushingAfterIt)
{
    const std::string garbage = "escape-progress/1 9\nStep 9\ncrc32 00000000\n";
    // A valid save next to a damaged one, both durable already.
    std::string good;
    {
        SimFileSystem scratch(kRoot);
        engine::Store writer("/sim/x", &scratch);
        writer.SetInt("Step", 3);
        ASSERT_TRUE(writer.Flush());
        std::string bytes;
        ASSERT_EQ(scratch.ReadFile("/sim/x/progress.0.save", 1 << 20, bytes), 0);
        good = bytes;
    }
    SimFileSystem fs(kRoot, {{"/sim/save", std::nullopt},
                             {kFolder, std::nullopt},
                             {std::string(kFolder) + "/progress.0.save", garbage},
                             {std::string(kFolder) + "/progress.1.save", good}});
    last_ = {{"Step", 3}};
    Record(fs);
    {
        engine::Store store(kFolder, &fs);
        EXPECT_EQ(store.Values(), last_);
        FlushState(store, {{"Step", 4}}, fs);
        FlushState(store, {{"Step", 5}}, fs);
        FlushState(store, {{"Step", 6}}, fs);
    }
    fs.OnEveryCall(nullptr);
    // A crash can undo the move aside; the next load then moves it again.
    CheckEveryCrash(/*quietRecovery=*/false, garbage);
}

}  // namespace
