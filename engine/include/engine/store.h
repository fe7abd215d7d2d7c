#pragma once
// Durable key-value store of 32-bit integers: the game's saved progress.
//
// Flush() writes the whole state as one checksummed file next to an older
// copy (write temp, fsync, rename over the older copy, fsync folder), so a
// kill or power loss at any instant leaves the last flushed state or the one
// before it on disk. Damaged copies are moved aside, never overwritten. A
// save that cannot be read at all is left alone, and nothing is written for
// the rest of the session (Flush() returns false). Only one store at a time
// writes to a folder; it holds a lock file there while it is open.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class FileSystem;  // engine/file_system.h: the POSIX calls the store makes

// The values a game can have saved under a key, both ends included.
struct ValueRange {
    int32_t min = 0;
    int32_t max = 0;
};
// What the game can have saved, key by key. Used only on lines salvaged from
// damaged saves: a bit flip can leave a line that reads but says nonsense.
// With a table, a salvaged key must be in it and its value in range; with
// none, every line that reads is kept.
using SalvageRanges = std::map<std::string, ValueRange>;

class Store {
public:
    // folder: where the save files live; created (0700) if missing.
    // fs: the file-system seam; nullptr means the real POSIX one.
    // salvage: the game's keys; a valid save's values are taken as they are.
    explicit Store(std::string folder, FileSystem* fs = nullptr, SalvageRanges salvage = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key that was never written reads as 0.
    int32_t GetInt(const std::string& key) const;
    void SetInt(const std::string& key, int32_t value);
    // Writes every key durably. Returns true when the state is on disk.
    // Failures are reported once (log::Problem) until a flush succeeds again.
    // While flushes are held, only notes that a write is wanted (and returns
    // true): the write happens, once, when the last hold is released.
    bool Flush();

    // The frame loop holds flushes for the length of a frame, so that one
    // player event, whose operations may each flush, is one write holding
    // all its keys: a kill can never land between two halves of it.
    // Holds nest; releasing the last one writes if a flush was asked for,
    // and returns what that write returned.
    void HoldFlushes();
    bool ReleaseFlushes();

    // Another open store (another copy of the game) holds the folder: this
    // one loaded what was saved, but never writes (Flush() returns false).
    bool InUseElsewhere() const;
    // A save that was there could not be read: it is left as it is, and
    // nothing is written for as long as this store is open.
    bool SavingOff() const;

    // Writes that reached the disk since the store was opened.
    uint64_t Writes() const;

    const std::map<std::string, int32_t>& Values() const { return values_; }
    const std::string& Folder() const { return folder_; }

private:
    struct Impl;
    std::string folder_;
    std::map<std::string, int32_t> values_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
