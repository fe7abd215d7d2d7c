// Why a finished Flush() survives any crash or power loss, and an unfinished
// one leaves the state from before it:
//  1. The whole state goes to a temp file first. A save name is only ever
//     pointed at a complete file, by rename(2), which swaps the name in one
//     step: a reader sees the old file or the new one, never a mix.
//  2. The temp file is fsynced before the rename, so a crash that keeps the
//     new name also keeps the data under it.
//  3. The rename goes over the OLDER of the two saves (or a missing one), so
//     the newest save is never touched while the next one is on its way.
//  4. The folder is fsynced after the rename: only then is the new name
//     durable, Flush() returns true and the slot counts as the newest. After a
//     failure the next flush aims at the same slot again, so the last state
//     known to be durable is never the one written over.
//  5. Every file carries a sequence number (one higher on every attempt) and a
//     CRC-32 of its text. Loading takes the valid file with the highest
//     number, so whatever part of an unfinished flush survived, the result is
//     the last flushed state or the one that was being flushed.
//  6. A failed fsync is never retried: the kernel may already have dropped the
//     unwritten pages and forgotten the error, so a second fsync could report
//     success without the data. The state stays dirty and the next flush
//     writes a new temp file from scratch.
//  7. A folder this store creates is made durable by fsyncing its parent.
//  8. A save that fails its checks is renamed aside, never written over or
//     deleted, so the player's progress can still be rescued by hand; when no
//     valid save is left, every line that still reads is kept, if the game
//     says such a key and value can be saved at all.
//  9. One store writes to a folder at a time: it holds an advisory lock on a
//     lock file there for as long as it is open. A second one (another copy
//     of the game on the same folder) reads, but neither writes nor tidies:
//     the two would share a temp file and write over each other's progress.
// 10. A save that cannot be read at all (wrong owner, disk error) is not
//     damage: its content may be perfectly good. It is left where it is and
//     the store writes nothing for the rest of the session, since any write
//     could go over it or be outranked by it once it is readable again.
// 11. Sequence numbers never wrap to 0, which would lose to the save before
//     it forever after. When the last number is the largest a save can hold,
//     the next flush writes its state twice, numbered 1 in the older slot and
//     then 2 over the newest; a crash before the second rename leaves the
//     newest, numbered higher than 1, to win.
#include "engine/store.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "store/save_file.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 2> kSaveNames = {"progress.0.save", "progress.1.save"};
constexpr std::string_view kTempName = "progress.save.tmp";
constexpr std::string_view kLockName = "progress.lock";
// A save is a few hundred bytes; anything this large is not one of ours.
constexpr size_t kMaxSaveBytes = size_t(1) << 20;

std::string Printable(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string ErrorText(int negativeErrno) { return std::strerror(-negativeErrno); }

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class SlotState { Missing, Valid, Damaged, Unreadable };

struct Slot {
    SlotState state = SlotState::Missing;
    uint64_t sequence = 0;
};

}  // namespace

struct Store::Impl {
    Impl(std::string folderPath, FileSystem* seam, SalvageRanges ranges)
        : folder(std::move(folderPath)),
          ownFs(seam ? nullptr : std::make_unique<RealFileSystem>()),
          fs(seam ? *seam : *ownFs),
          salvage(std::move(ranges))
    {
    }

    std::string folder;
    std::unique_ptr<RealFileSystem> ownFs;
    FileSystem& fs;
    const SalvageRanges salvage;

    // Damaged: a save that failed its checks and could not be moved aside
    // yet; it is never a flush target. Unreadable: never touched at all.
    std::array<Slot, 2> slots;
    // Set when a save could not be read; no flush writes anything after it.
    bool writesRefused = false;
    int lockFd = -1;
    // Another store held the folder's lock: this one never writes.
    bool lockedOut = false;
    uint64_t lastSequence = 0;
    bool folderReady = false;
    bool scanned = false;
    bool dirty = false;
    bool saveProblemReported = false;
    int holds = 0;
    bool flushWanted = false;
    uint64_t writes = 0;
    // Folders this store made whose parent has not been fsynced yet.
    std::vector<std::string> unsyncedDirs;
    std::set<std::string> reportedBadKeys;

    std::string PathOf(std::string_view name) const
    {
        if (folder.empty()) return std::string(name);
        return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
    }

    ~Impl()
    {
        if (lockFd >= 0) (void)fs.Close(lockFd);
    }

    int PrepareFolder();
    int TakeLock();
    bool Write(const std::map<std::string, int32_t>& values);
    // One save file, durably: temp file, fsync, rename, folder fsync.
    int WriteSlot(size_t slot, uint64_t sequence, const std::map<std::string, int32_t>& values);
    void Scan(std::map<std::string, int32_t>* adopt);
    int MoveAside(size_t slot, std::string& aside);
    int WriteAll(int fd, std::string_view bytes);
    void RemoveTemp();
    bool Fail(int error);
};

int Store::Impl::PrepareFolder()
{
    if (folderReady) return 0;
    if (fs.Exists(folder) != 1) {
        // Every missing level is made, top down, so a fresh install works.
        for (size_t i = 1; i <= folder.size(); ++i) {
            if (!(i == folder.size() || folder[i] == '/') || folder[i - 1] == '/') continue;
            std::string level = folder.substr(0, i);
            const int rc = fs.MakeDir(level, 0700);
            if (rc == 0)
                unsyncedDirs.push_back(std::move(level));
            else if (rc != -EEXIST)
                return rc;
        }
    }
    while (!unsyncedDirs.empty()) {
        if (const int rc = fs.SyncDir(ParentOf(unsyncedDirs.front())); rc < 0) return rc;
        unsyncedDirs.erase(unsyncedDirs.begin());
    }
    folderReady = true;
    return 0;
}

int Store::Impl::TakeLock()
{
    if (lockFd >= 0) return 0;
    if (lockedOut) return -EWOULDBLOCK;
    const int fd = fs.Open(PathOf(kLockName), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return fd;
    const int rc = fs.Lock(fd);
    if (rc == 0) {
        lockFd = fd;
        return 0;
    }
    (void)fs.Close(fd);
    if (rc == -EWOULDBLOCK) {
        lockedOut = true;
        log::Problem("the save folder " + folder +
                     " is in use by another running copy of the game; nothing is saved from this one");
    }
    return rc;
}

void Store::Impl::Scan(std::map<std::string, int32_t>* adopt)
{
    // A temp file is always a flush that never finished, unless the store
    // holding the folder is writing it right now. Whether removing it works
    // changes nothing: the next flush truncates it anyway.
    if (!lockedOut) (void)fs.Unlink(PathOf(kTempName));

    std::array<ParsedSave, 2> parsed;
    for (size_t s = 0; s < slots.size(); ++s) {
        const std::string path = PathOf(kSaveNames[s]);
        std::string text;
        const int rc = fs.ReadFile(path, kMaxSaveBytes, text);
        slots[s] = {};
        if (rc == -ENOENT || rc == -ENOTDIR) continue;
        // A file too long to be a save is damage: its content is what is wrong.
        if (rc < 0 && rc != -EFBIG) {
            slots[s].state = SlotState::Unreadable;
            writesRefused = true;
            log::Problem("saved progress " + path + " cannot be read (" +
                         (rc == -EINVAL ? std::string("it is not a regular file") : ErrorText(rc)) +
                         "); playing on without saving, so that it stays as it is");
            continue;
        }
        if (rc < 0)
            parsed[s].problem = "it is longer than any save";
        else
            parsed[s] = ParseSave(text);
        if (parsed[s].sequence) lastSequence = std::max(lastSequence, *parsed[s].sequence);
        if (parsed[s].problem.empty()) {
            slots[s] = {SlotState::Valid, *parsed[s].sequence};
            continue;
        }
        slots[s].state = SlotState::Damaged;
        std::string aside;
        if (lockedOut)
            log::Problem("saved progress " + path + " is damaged (" + parsed[s].problem +
                         "); left to the copy of the game that holds the folder");
        else if (const int moved = MoveAside(s, aside); moved == 0)
            log::Problem("saved progress " + path + " is damaged (" + parsed[s].problem + "); moved it aside to " +
                         aside);
        else
            log::Problem("saved progress " + path + " is damaged (" + parsed[s].problem +
                         ") and could not be moved aside: " + ErrorText(moved));
    }
    scanned = true;
    if (!adopt) return;

    std::optional<size_t> newest;
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s].state == SlotState::Valid && (!newest || slots[s].sequence > slots[*newest].sequence)) newest = s;
    if (newest) {
        *adopt = std::move(parsed[*newest].values);
        return;
    }

    // Nothing valid: keep every value that still reads, the newest save's
    // copy of a key winning (files without a readable header count as oldest).
    // A value the game cannot have saved is dropped; the older copy's value
    // of the same key may still do.
    std::array<size_t, 2> order = {0, 1};
    if (parsed[1].sequence.value_or(0) > parsed[0].sequence.value_or(0)) order = {1, 0};
    std::map<std::string, std::string> dropped;
    for (size_t s : order)
        for (const auto& [key, value] : parsed[s].values) {
            if (!salvage.empty()) {
                const auto range = salvage.find(key);
                if (range == salvage.end()) {
                    dropped.try_emplace(key, "not a key of this game");
                    continue;
                }
                if (value < range->second.min || value > range->second.max) {
                    dropped.try_emplace(key, std::to_string(value) + " is outside " +
                                                 std::to_string(range->second.min) + " to " +
                                                 std::to_string(range->second.max));
                    continue;
                }
            }
            adopt->emplace(key, value);
        }
    std::string lost;
    size_t listed = 0;
    for (const auto& [key, why] : dropped) {
        if (adopt->count(key)) continue;
        if (++listed > 8) continue;
        lost += (lost.empty() ? "" : ", ") + Printable(log::Excerpt(key)) + " (" + why + ")";
    }
    if (listed > 8) lost += " and " + std::to_string(listed - 8) + " more";
    if (!adopt->empty()) {
        dirty = true;
        log::Problem("kept " + std::to_string(adopt->size()) +
                     " values that could still be read from damaged saves in " + folder +
                     (lost.empty() ? "" : "; lost " + lost));
    } else if (!lost.empty()) {
        log::Problem("no value could be kept from damaged saves in " + folder + "; lost " + lost);
    }
}

int Store::Impl::MoveAside(size_t slot, std::string& aside)
{
    const std::string path = PathOf(kSaveNames[slot]);
    const std::string stem = path + ".damaged-" + std::to_string(std::time(nullptr));
    // rename(2) would replace an earlier damaged file of the same second.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        aside = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const int exists = fs.Exists(aside);
        if (exists < 0) return exists;
        if (exists == 1) continue;
        const int rc = fs.Rename(path, aside);
        if (rc == 0) slots[slot] = {};
        return rc;
    }
    return -EEXIST;
}

int Store::Impl::WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = fs.Write(fd, bytes.data(), bytes.size());
        if (n == -EINTR) continue;
        if (n < 0) return int(n);
        if (n == 0) return -EIO;  // no progress: looping would never end
        bytes.remove_prefix(size_t(n));
    }
    return 0;
}

void Store::Impl::RemoveTemp()
{
    // Best effort: the flush has already failed, and a temp file left behind
    // is truncated by the next flush or removed at the next load.
    (void)fs.Unlink(PathOf(kTempName));
}

bool Store::Impl::Fail(int error)
{
    if (!saveProblemReported) {
        log::Problem("progress cannot be saved in " + folder + ": " + ErrorText(error) + "; playing on without saving");
        saveProblemReported = true;
    }
    return false;
}

Store::Store(std::string folder, FileSystem* fs, SalvageRanges salvage)
    : folder_(std::move(folder)), impl_(std::make_unique<Impl>(folder_, fs, std::move(salvage)))
{
    if (const int rc = impl_->PrepareFolder(); rc < 0) {
        // Nothing to read yet; Flush() tries the folder again.
        impl_->Fail(rc);
        return;
    }
    // Any failure other than another store holding the lock is tried again,
    // and reported, by the first flush.
    (void)impl_->TakeLock();
    impl_->Scan(&values_);
}

Store::~Store() = default;

int32_t Store::GetInt(const std::string& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void Store::SetInt(const std::string& key, int32_t value)
{
    if (!IsValidKey(key)) {
        if (impl_->reportedBadKeys.insert(key).second)
            log::Problem("ignored a value for \"" + Printable(log::Excerpt(key)) +
                         "\": save keys are words without spaces");
        return;
    }
    const auto [entry, added] = values_.try_emplace(key, value);
    if (!added && entry->second == value) return;
    entry->second = value;
    impl_->dirty = true;
}

bool Store::Flush()
{
    if (impl_->holds > 0) {
        impl_->flushWanted = true;
        return true;
    }
    return impl_->Write(values_);
}

void Store::HoldFlushes() { ++impl_->holds; }

bool Store::ReleaseFlushes()
{
    Impl& m = *impl_;
    if (m.holds == 0 || --m.holds > 0 || !m.flushWanted) return true;
    m.flushWanted = false;
    return m.Write(values_);
}

uint64_t Store::Writes() const { return impl_->writes; }

bool Store::InUseElsewhere() const { return impl_->lockedOut; }

bool Store::SavingOff() const { return impl_->writesRefused; }

bool Store::Impl::Write(const std::map<std::string, int32_t>& values)
{
    Impl& m = *this;
    if (!m.dirty) return true;
    if (m.writesRefused || m.lockedOut) return false;
    if (const int rc = m.PrepareFolder(); rc < 0) return m.Fail(rc);
    if (const int rc = m.TakeLock(); rc < 0) return m.lockedOut ? false : m.Fail(rc);
    // The folder could not be made at load: learn what is in it now, so that
    // the first write neither overwrites the newest save nor loses to it.
    if (!m.scanned) m.Scan(nullptr);
    if (m.writesRefused) return false;

    int moveError = -EIO;
    std::string aside;
    for (size_t s = 0; s < m.slots.size(); ++s)
        if (m.slots[s].state == SlotState::Damaged)
            if (const int rc = m.MoveAside(s, aside); rc < 0) moveError = rc;

    std::optional<size_t> target;
    for (size_t s = 0; s < m.slots.size() && !target; ++s)
        if (m.slots[s].state == SlotState::Missing) target = s;
    for (size_t s = 0; s < m.slots.size() && !target; ++s) {
        const Slot& other = m.slots[1 - s];
        if (m.slots[s].state == SlotState::Valid &&
            (other.state != SlotState::Valid || m.slots[s].sequence <= other.sequence))
            target = s;
    }
    if (!target) return m.Fail(moveError);

    if (m.lastSequence == std::numeric_limits<uint64_t>::max()) {
        // Numbers start again from 1 (point 11): first the older slot, then
        // over the other one. Until that second rename the other one's
        // higher number wins, and it holds the last confirmed save.
        if (const int rc = m.WriteSlot(*target, 1, values); rc < 0) return m.Fail(rc);
        const size_t other = 1 - *target;
        if (m.slots[other].state == SlotState::Valid) {
            if (const int rc = m.WriteSlot(other, 2, values); rc < 0) return m.Fail(rc);
            m.lastSequence = 2;
        } else {
            m.lastSequence = 1;
        }
    } else if (const int rc = m.WriteSlot(*target, ++m.lastSequence, values); rc < 0) {
        return m.Fail(rc);
    }
    m.dirty = false;
    m.saveProblemReported = false;
    ++m.writes;
    return true;
}

int Store::Impl::WriteSlot(size_t slot, uint64_t sequence, const std::map<std::string, int32_t>& values)
{
    const std::string text = FormatSave(sequence, values);
    const std::string temp = PathOf(kTempName);
    // O_NONBLOCK: a FIFO left under the temp name fails the open instead of hanging it.
    const int fd = fs.Open(temp, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        // The folder vanished under us (a player clearing data): make it again next time.
        if (fd == -ENOENT) folderReady = false;
        return fd;
    }
    int rc = WriteAll(fd, text);
    if (rc == 0) rc = fs.Fsync(fd);
    // Closed whatever happened; a close error can mean lost data, so it counts.
    if (const int closed = fs.Close(fd); rc == 0) rc = closed;
    if (rc == 0) rc = fs.Rename(temp, PathOf(kSaveNames[slot]));
    if (rc < 0) {
        RemoveTemp();
        return rc;
    }
    // Only now is the slot's new content known to be durable.
    if (rc = fs.SyncDir(folder.empty() ? "." : folder); rc < 0) return rc;
    slots[slot] = {SlotState::Valid, sequence};
    return 0;
}

}  // namespace engine
