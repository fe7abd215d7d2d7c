// The save store against the real file system: round trips, damaged saves,
// folders that cannot be written, and a writer killed at random moments.
#include "engine/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t>;

// A file that is missing or cannot be opened gives an empty string, not an error, so it looks the
// same as an empty file. Tests that compare with known content still fail on it.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file and creates it if needed, but not its folder, so tests that plant saves
// create the folder first. The stream closes on return, so a Store opened next sees the bytes. A
// failed write is silent.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Written independently of the store's table-driven one, so a wrong
// polynomial or bit order there shows up as "every hand-written save damaged".
uint32_t ReferenceCrc32(std::string_view bytes)
{
    // The register starts as all ones and is inverted at the end, as the common CRC-32 requires;
    // leaving out either step changes the checksum of every save.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The mask `0u - (crc & 1)` is all ones when the bit shifted out is 1 and zero otherwise,
        // so the polynomial is applied only for a 1 bit. A crc of 1 becomes 0 ^ 0xEDB88320; a crc
        // of 2 just becomes 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A save file as the format describes it, with a correct checksum.
std::string SaveText(uint64_t sequence, const std::vector<std::string>& lines)
{
    // The checksum covers the header and each line with its newline, but not the "crc32" line
    // itself. The result ends in eight hex digits and a newline, so the digits start at size() -
    // 9; the helpers that spoil a checksum rely on that.
    std::string text = "escape-progress/1 " + std::to_string(sequence) + "\n";
    for (const auto& line : lines) text += line + "\n";
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", unsigned(ReferenceCrc32(text)));
    return text + "crc32 " + checksum + "\n";
}

int LinesMentioning(const std::string& text)
{
    int count = 0;
    // The comparison adds 0 or 1, so a log line counts once however often the text occurs in it.
    for (const auto& line : engine::log::Lines()) count += line.find(text) != std::string::npos;
    return count;
}

// Returns 0 when stat fails, so a check against 0600 or 0700 also fails for a path that does not
// exist. The mask drops the file type bits.
unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// Looks only at the folder itself, and the order of the result is unspecified. Callers check the
// size before they index into it.
std::vector<std::string> DamagedCopies(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(name + ".damaged-")) found.push_back(entry.path());
    return found;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is shared by the whole process. Without the clear, lines from an earlier test
        // would be counted by the checks on Lines().
        engine::log::SetEcho(false);
        engine::log::Clear();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a mutable
        // buffer, and `pattern` holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "escape-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only the parent exists at this point. The store has to make this folder itself, unless a
        // test plants files in it first.
        folder_ = root_ + "/saves";
    }
    void TearDown() override
    {
        // A test can stop early and leave a folder at mode 0500, whose entries cannot be removed
        // by an ordinary user. Write permission is given back before remove_all, and errors are
        // ignored so that cleaning up cannot fail a test.
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
        fs::remove_all(root_, ignored);
    }

    std::string Save(int slot) const { return folder_ + "/progress." + std::to_string(slot) + ".save"; }

    std::string root_;
    std::string folder_;
};

// Two flushes are needed to fill both slots: the first goes to slot 0, the second to slot 1. The
// reload must therefore choose Step 4 over the older Step 3, and the int32 limits must survive
// being written as text.
TEST_F(StoreTest, FlushedValuesComeBackAfterARestart)
{
    const Values state = {{"Step", 3}, {"Door.Red", 1}, {"Max", INT32_MAX}, {"Min", INT32_MIN}, {"Neg", -5}};
    {
        engine::Store store(folder_);
        for (const auto& [key, value] : state) store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
        store.SetInt("Step", 4);
        ASSERT_TRUE(store.Flush());
    }
    // The first store is gone by now, so this one is a true restart: it gets the folder to itself
    // and knows only what is on disk. A second store beside a live one would log a line and break
    // the empty-log check below.
    engine::Store again(folder_);
    Values expected = state;
    expected["Step"] = 4;
    EXPECT_EQ(again.Values(), expected);
    EXPECT_EQ(again.GetInt("NeverWritten"), 0);
    EXPECT_TRUE(engine::log::Lines().empty());

    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(Save(0)), 0600u);
    EXPECT_EQ(ModeOf(Save(1)), 0600u);
    EXPECT_FALSE(fs::exists(folder_ + "/progress.save.tmp"));
    // Readable by a person looking into the folder.
    EXPECT_NE(ReadBytes(Save(1)).find("\nStep 4\n"), std::string::npos);
}

// Flush under a hold returns true although nothing is written; it only leaves a request behind.
// The holds go 1, 2, 1, 0, and the two requests become a single write at the release that reaches
// 0.
TEST_F(StoreTest, HeldFlushesAreOneWriteWithEveryKey)
{
    engine::Store store(folder_);
    store.HoldFlushes();
    store.SetInt("LighterSave", 2);
    EXPECT_TRUE(store.Flush());
    store.HoldFlushes();  // holds nest
    store.SetInt("KeyBlueSave", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.ReleaseFlushes());
    EXPECT_EQ(store.Writes(), 0u) << "nothing written while a hold is left";
    EXPECT_FALSE(fs::exists(Save(0)));
    EXPECT_TRUE(store.ReleaseFlushes());
    EXPECT_EQ(store.Writes(), 1u);
    // This temporary store opens while `store` still holds the folder. That is enough for reading
    // back what is on disk, but it could not save.
    EXPECT_EQ(engine::Store(folder_).Values(), (Values{{"KeyBlueSave", 1}, {"LighterSave", 2}}));

    // Releasing a hold writes only if a flush was asked for meanwhile. "Unflushed" stays in memory
    // until the explicit Flush below, which brings the count to 2.
    store.HoldFlushes();
    store.SetInt("Unflushed", 1);
    EXPECT_TRUE(store.ReleaseFlushes());
    EXPECT_EQ(store.Writes(), 1u) << "no flush asked for, none made";
    EXPECT_TRUE(store.ReleaseFlushes()) << "an unmatched release is harmless";
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Writes(), 2u) << "without a hold, a flush writes at once";
}

TEST_F(StoreTest, TakesOverAHandWrittenSaveAsItIs)
{
    fs::create_directories(folder_);
    // A sign, dots in a key, leading zeros and the int32 maximum are all accepted, so "Lead 007"
    // must load as 7 and not as damage.
    WriteBytes(Save(0), SaveText(7, {"Odd -123", "Some.Future.Key 42", "Lead 007", "Max 2147483647"}));

    engine::Store store(folder_);
    EXPECT_EQ(store.Values(), (Values{{"Odd", -123}, {"Some.Future.Key", 42}, {"Lead", 7}, {"Max", INT32_MAX}}));
    EXPECT_TRUE(engine::log::Lines().empty());

    store.SetInt("Step", 1);
    ASSERT_TRUE(store.Flush());
    // The only good copy is kept; the new one goes next to it, numbered higher.
    EXPECT_EQ(ReadBytes(Save(0)), SaveText(7, {"Odd -123", "Some.Future.Key 42", "Lead 007", "Max 2147483647"}));
    // The store writes keys in sorted order and numbers in their plain form, so "Lead 007" returns
    // as "Lead 7" and the expected lines are listed sorted. The sequence goes from 7 to 8.
    EXPECT_EQ(ReadBytes(Save(1)),
              SaveText(8, {"Lead 7", "Max 2147483647", "Odd -123", "Some.Future.Key 42", "Step 1"}));
}

// The sequence number decides which copy is loaded, not the slot. With 9 in slot 0 and 4 in slot
// 1, the save numbered 10 must go to slot 1, so that the newest good copy stays untouched while
// the new one is written.
TEST_F(StoreTest, NewestValidSaveWinsAndTheOlderOneIsReplaced)
{
    fs::create_directories(folder_);
    const std::string newer = SaveText(9, {"Step 9"});
    WriteBytes(Save(0), newer);
    WriteBytes(Save(1), SaveText(4, {"Step 4"}));

    engine::Store store(folder_);
    EXPECT_EQ(store.GetInt("Step"), 9);
    store.SetInt("Step", 10);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(Save(0)), newer);
    EXPECT_EQ(ReadBytes(Save(1)), SaveText(10, {"Step 10"}));
}

// The temp file is a valid save with sequence 99, so it would beat sequence 1 if the store ever
// considered it. It must be gone after the constructor alone, without a flush.
TEST_F(StoreTest, LeftoverTempFileIsNeverLoadedAndIsRemoved)
{
    fs::create_directories(folder_);
    WriteBytes(Save(0), SaveText(1, {"Step 1"}));
    WriteBytes(folder_ + "/progress.save.tmp", SaveText(99, {"Step 99"}));

    engine::Store store(folder_);
    EXPECT_EQ(store.GetInt("Step"), 1);
    EXPECT_FALSE(fs::exists(folder_ + "/progress.save.tmp"));
}

// Five calls use four distinct bad keys, "has space" twice, so four log lines are expected. A
// refused key is dropped and does not disturb the good one set after it.
TEST_F(StoreTest, BadKeysAreIgnoredAndEachReportedOnce)
{
    engine::Store store(folder_);
    for (const char* key : {"has space", "tab\tkey", "", "has space", "bell\a"}) store.SetInt(key, 1);
    store.SetInt("Good", 2);
    EXPECT_EQ(store.Values(), (Values{{"Good", 2}}));
    EXPECT_EQ(engine::log::Lines().size(), 4u);
    EXPECT_EQ(LinesMentioning("has space"), 1);
}

// `apply` receives the bytes of a good save and returns what to put in its place. It may ignore
// its input; `name` only labels a failure.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> apply;
};

// The seed is fixed and the output of mt19937 is set by the C++ standard, so a failure can be
// repeated with the same 300 bytes.
std::string Garbage()
{
    std::mt19937 random(7);
    std::string bytes(300, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// The cases for a value beyond int32 and for a control character carry a correct checksum from
// SaveText. Only the check of the line itself can reject them, so they test that check and not the
// checksum.
const std::vector<Damage> kDamages = {
    {"truncated mid-line", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"truncated before the checksum", [](const std::string& good) { return good.substr(0, good.rfind("crc32")); }},
    {"flipped byte",
     [](const std::string& good) {
         std::string bad = good;
         // The length stays the same, and the changed byte can still be readable: '2' (0x32) would
         // become '3' (0x33).
         bad[bad.size() / 2] ^= 0x01;
         return bad;
     }},
    {"bad checksum",
     [](const std::string& good) {
         std::string bad = good;
         // compare() returns 0 when the digits are already all zeros, and then ones are written
         // instead. The checksum is therefore changed whatever the good one was.
         bad.replace(bad.size() - 9, 8, bad.compare(bad.size() - 9, 8, "00000000") ? "00000000" : "11111111");
         return bad;
     }},
    {"garbage", [](const std::string&) { return Garbage(); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"value beyond int32", [](const std::string&) { return SaveText(50, {"Step 2147483648"}); }},
    {"key with a control character", [](const std::string&) { return SaveText(50, {"St\x01ep 5"}); }},
    // The format writes lower case; the same number in capitals is not it.
    {"checksum in capitals",
     [](const std::string& good) {
         std::string bad = good;
         // The loop covers the eight checksum digits and stops before the final newline. toupper
         // leaves 0 to 9 alone, so a checksum without a letter would come out unchanged, which the
         // next check catches.
         for (size_t i = bad.size() - 9; i + 1 < bad.size(); ++i) bad[i] = char(std::toupper(bad[i]));
         EXPECT_NE(bad, good) << "the checksum must hold a letter for this case to mean anything";
         return bad;
     }},
    {"unknown format",
     [](const std::string&) {
         std::string bad = SaveText(50, {"Step 5"});
         // 17 is the length of "escape-progress/1", so the sequence number and the lines after it
         // stay as they were.
         return bad.replace(0, 17, "escape-progress/2");
     }},
};

TEST_F(StoreTest, DamagedSaveIsMovedAsideAndTheOtherCopyUsed)
{
    const Values older = {{"Step", 1}};
    const Values newer = {{"Step", 2}, {"Door", 1}};
    for (const Damage& damage : kDamages) {
        // Damage to slot 1, the newer copy, must bring back the older values; damage to slot 0
        // must cost nothing. Removing the folder for each combination makes the first flush land
        // in slot 0 again.
        for (int damagedSlot : {0, 1}) {
            SCOPED_TRACE(std::string(damage.name) + (damagedSlot == 1 ? ", newer copy" : ", older copy"));
            fs::remove_all(folder_);
            {
                engine::Store store(folder_);
                store.SetInt("Step", 1);
                ASSERT_TRUE(store.Flush());  // slot 0
                store.SetInt("Step", 2);
                store.SetInt("Door", 1);
                ASSERT_TRUE(store.Flush());  // slot 1
            }
            const std::string path = Save(damagedSlot);
            const std::string bytes = damage.apply(ReadBytes(path));
            WriteBytes(path, bytes);
            engine::log::Clear();

            {
                engine::Store store(folder_);
                EXPECT_EQ(store.Values(), damagedSlot == 1 ? older : newer);
                // The move happens in the constructor, before any flush. The damaged bytes must
                // survive unchanged under the new name, because that copy may be all that is left
                // of them.
                EXPECT_FALSE(fs::exists(path));
                const auto aside = DamagedCopies(folder_, fs::path(path).filename());
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(ReadBytes(aside[0]), bytes);
                EXPECT_EQ(engine::log::Lines().size(), 1u);
                EXPECT_EQ(LinesMentioning(path), 1);

                // Back to two good copies without further complaints.
                store.SetInt("Step", 3);
                ASSERT_TRUE(store.Flush());
            }
            engine::Store again(folder_);
            EXPECT_EQ(again.GetInt("Step"), 3);
            // Still the one line from the load that found the damage: neither the flush after it
            // nor this restart may complain again.
            EXPECT_EQ(engine::log::Lines().size(), 1u);
        }
    }
}

TEST_F(StoreTest, WithBothCopiesDamagedEveryReadableValueIsKept)
{
    fs::create_directories(folder_);
    std::string newer = SaveText(5, {"Step 7", "Door 1"});
    newer.replace(newer.size() - 9, 8, "deadbeef");
    // Cut inside "Drawer 31": the "Drawer 3" that is left must not be taken.
    std::string older = SaveText(4, {"Step 6", "Lamp 2", "not a value line", "Drawer 31"});
    // Adding 8 keeps "Drawer 3" and cuts off the "1", the newline and the checksum line. The
    // missing newline is what shows that the value may be incomplete.
    older = older.substr(0, older.find("Drawer 31") + 8);
    WriteBytes(Save(1), newer);
    WriteBytes(Save(0), older);

    Values salvaged;
    {
        engine::Store store(folder_);
        salvaged = store.Values();
        // Values are taken key by key. Step is 7 because sequence 5 beats 4, Door exists only in
        // the newer copy and Lamp only in the older one. The line that is no value is skipped
        // without giving up the rest.
        EXPECT_EQ(salvaged, (Values{{"Step", 7}, {"Door", 1}, {"Lamp", 2}}));
        EXPECT_EQ(LinesMentioning(Save(0)), 1);
        EXPECT_EQ(LinesMentioning(Save(1)), 1);
        EXPECT_EQ(DamagedCopies(folder_, "progress.0.save").size(), 1u);
        EXPECT_EQ(DamagedCopies(folder_, "progress.1.save").size(), 1u);

        // Salvaged values count as unsaved: one flush makes a good copy of them.
        ASSERT_TRUE(store.Flush());
    }
    engine::log::Clear();
    engine::Store again(folder_);
    EXPECT_EQ(again.Values(), salvaged);
    EXPECT_TRUE(engine::log::Lines().empty());
}

// The lines remain readable and only the checksum is wrong, so a store has to salvage them one by
// one instead of taking the file as it is.
std::string Damaged(uint64_t sequence, const std::vector<std::string>& lines)
{
    std::string text = SaveText(sequence, lines);
    return text.replace(text.size() - 9, 8, "deadbeef");
}

// A bit flip can leave a line that still reads: the game's table of keys and
// ranges decides what a salvage may keep. Valid saves are taken as they are.
TEST_F(StoreTest, SalvageKeepsOnlyWhatTheGameCanHaveSaved)
{
    // Both ends of a range belong to it: in the first case KnifeSave 3 and Step -5 are kept, while
    // AngoSave 8 is dropped.
    const engine::SalvageRanges ranges = {{"AngoSave", {0, 2}}, {"KnifeSave", {0, 3}}, {"Step", {-5, 9}}};
    struct Case {
        const char* what;
        std::vector<std::string> newer, older;  // older empty: no older copy
        Values kept;
        // Text the log must mention once each. An empty list means that no loss may be reported,
        // as when AngoSave 8 is refused but the older copy supplies a 1.
        std::vector<std::string> lost;
    };
    const std::vector<Case> cases = {
        {"value out of range",
         {"AngoSave 8", "KnifeSave 3", "Step -5"},
         {},
         {{"KnifeSave", 3}, {"Step", -5}},
         {"AngoSave (8 is outside 0 to 2)"}},
        {"the older copy fills in",
         {"AngoSave 8", "Step 2"},
         {"AngoSave 1", "Step 1"},
         {{"AngoSave", 1}, {"Step", 2}},
         {}},
        {"key the game never saves",
         {"KnifeSavf 1", "Step 2"},
         {},
         {{"Step", 2}},
         {"KnifeSavf (not a key of this game)"}},
        {"nothing left",
         {"AngoSave -1", "Step 10"},
         {},
         {},
         {"AngoSave (-1 is outside 0 to 2)", "Step (10 is outside -5 to 9)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteBytes(Save(1), Damaged(5, c.newer));
        if (!c.older.empty()) WriteBytes(Save(0), Damaged(4, c.older));
        engine::log::Clear();

        engine::Store store(folder_, nullptr, ranges);
        EXPECT_EQ(store.Values(), c.kept);
        for (const std::string& lost : c.lost) EXPECT_EQ(LinesMentioning(lost), 1) << lost;
        if (c.lost.empty()) {
            EXPECT_EQ(LinesMentioning("; lost "), 0);
        }
    }

    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The same out-of-range value and an unknown key, this time under a correct checksum. The
    // ranges apply to salvage only, so both are loaded and nothing is logged.
    WriteBytes(Save(0), SaveText(3, {"AngoSave 8", "Other 5"}));
    engine::log::Clear();
    engine::Store valid(folder_, nullptr, ranges);
    EXPECT_EQ(valid.Values(), (Values{{"AngoSave", 8}, {"Other", 5}}));
    EXPECT_TRUE(engine::log::Lines().empty());
}

TEST_F(StoreTest, MovingAsideNeverReplacesAnEarlierDamagedCopy)
{
    fs::create_directories(folder_);
    // Names of moved copies end in the time in seconds. The store reads the clock a little later
    // than this line, so decoys from one second before to five after occupy the names it would try
    // first.
    const long now = long(std::time(nullptr));
    std::vector<std::string> decoys;
    for (long t = now - 1; t <= now + 5; ++t) {
        decoys.push_back(Save(0) + ".damaged-" + std::to_string(t));
        WriteBytes(decoys.back(), "earlier damage " + std::to_string(t));
    }
    WriteBytes(Save(0), "garbage");

    engine::Store store(folder_);
    // Each decoy holds its own text, so an overwritten one is recognised. The garbage must then
    // turn up once, under a name that was still free.
    for (size_t i = 0; i < decoys.size(); ++i)
        EXPECT_EQ(ReadBytes(decoys[i]), "earlier damage " + std::to_string(now - 1 + long(i)));
    int withGarbage = 0;
    for (const auto& copy : DamagedCopies(folder_, "progress.0.save")) withGarbage += ReadBytes(copy) == "garbage";
    EXPECT_EQ(withGarbage, 1);
}

// A FIFO in place of a save used to hold the start forever in open(2).
TEST_F(StoreTest, SomethingOtherThanAFileInPlaceOfASaveIsLeftAlone)
{
    fs::create_directories(folder_);
    // Opening a FIFO for reading normally waits for a writer, and none exists here. A store that
    // simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Save(0).c_str(), 0600), 0);
    WriteBytes(Save(1), SaveText(3, {"Step 3"}));

    engine::Store store(folder_);
    EXPECT_EQ(store.GetInt("Step"), 3);
    EXPECT_EQ(LinesMentioning("saved progress " + Save(0) + " cannot be read (it is not a regular file)"), 1);
    store.SetInt("Step", 4);
    // One slot that cannot be read is enough to stop saving, even though the other holds a good
    // copy. Neither the FIFO nor slot 1 may be touched.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(fs::is_fifo(Save(0)));
    EXPECT_EQ(ReadBytes(Save(1)), SaveText(3, {"Step 3"}));
}

// Two copies of the game on one folder used to share a temp file and save
// over each other's items. The second store reads, and writes nothing.
TEST_F(StoreTest, SecondStoreOnAFolderInUseReadsButNeverWrites)
{
    {
        // Both stores live in one process, so a lock owned by the process, such as fcntl's
        // F_SETLK, would not keep them apart. The first store holds the folder until the end of
        // this block.
        engine::Store first(folder_);
        first.SetInt("Step", 1);
        ASSERT_TRUE(first.Flush());
        engine::log::Clear();
        {
            engine::Store second(folder_);
            EXPECT_TRUE(second.InUseElsewhere());
            EXPECT_FALSE(first.InUseElsewhere());
            EXPECT_EQ(second.Values(), (Values{{"Step", 1}}));
            EXPECT_EQ(LinesMentioning("the save folder " + folder_ + " is in use by another running copy of the game"),
                      1);
            // Refused and successful flushes alternate, so the first store writes to both slots
            // while the second keeps trying. If the second wrote anything, Lamp would show up in
            // the final load or a Knife key would be missing.
            for (int i = 0; i < 3; ++i) {
                second.SetInt("Lamp", i + 1);
                EXPECT_FALSE(second.Flush());
                first.SetInt("Knife" + std::to_string(i), 1);
                ASSERT_TRUE(first.Flush());
            }
            EXPECT_EQ(engine::log::Lines().size(), 1u) << "said once";
            EXPECT_EQ(second.Writes(), 0u);
        }
        first.SetInt("Step", 2);
        ASSERT_TRUE(first.Flush()) << "the one holding the folder saves on after the other has gone";
    }
    engine::Store next(folder_);
    EXPECT_FALSE(next.InUseElsewhere()) << "the lock goes with the store that held it";
    EXPECT_EQ(next.Values(), (Values{{"Knife0", 1}, {"Knife1", 1}, {"Knife2", 1}, {"Step", 2}}));
    next.SetInt("Lamp", 1);
    EXPECT_TRUE(next.Flush());
}

// The real file system, with chosen calls failing as a full, read-only or
// broken disk would make them fail.
class FaultyFileSystem final : public engine::FileSystem {
public:
    // kCallCount must stay last, because it sizes the arrays indexed by Call. kCallNames follows
    // the same order, and a name left out there would be a null pointer.
    enum Call { kOpen, kWrite, kFsync, kClose, kRename, kUnlink, kMakeDir, kSyncDir, kCallCount };
    static constexpr std::array<const char*, kCallCount> kCallNames = {"open",   "write",  "fsync", "close",
                                                                       "rename", "unlink", "mkdir", "sync folder"};

    // Takes a positive errno value, which Enter() returns negated. Calls still left from
    // FailAfter() pass first, since the count of good calls is not reset here.
    void FailAlways(Call call, int error) { errors_[call] = error; }
    // The next `fine` calls work; every one after them fails.
    void FailAfter(Call call, int fine, int error)
    {
        errors_[call] = error;
        fineLeft_[call] = fine;
    }
    // Clears only the injected errors and the good calls left. Call counts, read errors and the
    // stutter stay as they are.
    void Heal()
    {
        errors_ = {};
        fineLeft_ = {};
    }
    // Counts attempts, including those that were made to fail.
    int Calls(Call call) const { return calls_[call]; }
    // Writes at most this many bytes per call, and every other one is interrupted.
    void Stutter(size_t maxBytes) { stutter_ = maxBytes; }

    int Open(const std::string& path, int flags, mode_t mode) override
    {
        if (int e = Enter(kOpen)) return e;
        return real_.Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        if (int e = Enter(kWrite)) return e;
        if (stutter_) {
            // Enter() has already counted this call, so the first write goes through and the
            // second is interrupted before any byte is written. After an interruption the caller
            // must repeat the same bytes.
            if (calls_[kWrite] % 2 == 0) return -EINTR;
            size = std::min(size, stutter_);
        }
        return real_.Write(fd, data, size);
    }
    int Fsync(int fd) override
    {
        if (int e = Enter(kFsync)) return e;
        return real_.Fsync(fd);
    }
    int Close(int fd) override
    {
        // The descriptor is gone even when close reports an error.
        const int rc = real_.Close(fd);
        if (int e = Enter(kClose)) return e;
        return rc;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (int e = Enter(kRename)) return e;
        return real_.Rename(from, to);
    }
    int Unlink(const std::string& path) override
    {
        if (int e = Enter(kUnlink)) return e;
        return real_.Unlink(path);
    }
    int MakeDir(const std::string& path, mode_t mode) override
    {
        if (int e = Enter(kMakeDir)) return e;
        return real_.MakeDir(path, mode);
    }
    int SyncDir(const std::string& path) override
    {
        if (int e = Enter(kSyncDir)) return e;
        return real_.SyncDir(path);
    }
    int ReadFile(const std::string& path, size_t maxBytes, std::string& contents) override
    {
        // The path is compared as text, so FailRead() needs the same spelling that the store uses.
        if (const auto found = readErrors_.find(path); found != readErrors_.end()) return -found->second;
        return real_.ReadFile(path, maxBytes, contents);
    }
    // Reading this one file fails, as a file of another owner or a bad sector would.
    void FailRead(const std::string& path, int error) { readErrors_[path] = error; }
    // Exists and Lock are neither counted nor made to fail.
    int Exists(const std::string& path) override { return real_.Exists(path); }
    int Lock(int fd) override { return real_.Lock(fd); }

private:
    // Returns 0 when the real call should go ahead, otherwise the error to return in its place.
    // After FailAfter(kRename, 1, EIO) the first rename uses up the good call and gets 0; the
    // second gets -EIO.
    int Enter(Call call)
    {
        ++calls_[call];
        if (fineLeft_[call] > 0) {
            --fineLeft_[call];
            return 0;
        }
        return errors_[call] ? -errors_[call] : 0;
    }

    engine::RealFileSystem real_;
    std::array<int, kCallCount> errors_{};
    std::array<int, kCallCount> calls_{};
    std::array<int, kCallCount> fineLeft_{};
    std::map<std::string, int> readErrors_;
    size_t stutter_ = 0;
};

TEST_F(StoreTest, UnreadableSaveIsNeitherDamageNorWrittenOver)
{
    struct Case {
        std::vector<int> unreadable;
        Values loaded;
    };
    // Slot 0 holds Step 1 and slot 1 holds Step 2 with Door. Losing sight of slot 1 therefore
    // loads the older state, and losing both loads nothing.
    const std::vector<Case> cases = {
        {{1}, {{"Step", 1}}},
        {{0}, {{"Step", 2}, {"Door", 1}}},
        {{0, 1}, {}},
    };
    for (const Case& c : cases) {
        for (int error : {EACCES, EIO}) {
            SCOPED_TRACE("slots " + ::testing::PrintToString(c.unreadable) + " fail with " + std::strerror(error));
            fs::remove_all(folder_);
            {
                engine::Store store(folder_);
                store.SetInt("Step", 1);
                ASSERT_TRUE(store.Flush());
                store.SetInt("Step", 2);
                store.SetInt("Door", 1);
                ASSERT_TRUE(store.Flush());
            }
            // Read straight from the disk, not through the faulty layer, so the comparison at the
            // end sees the real bytes even of a slot that the store cannot read.
            const std::array<std::string, 2> before = {ReadBytes(Save(0)), ReadBytes(Save(1))};
            engine::log::Clear();
            FaultyFileSystem disk;
            for (int slot : c.unreadable) disk.FailRead(Save(slot), error);

            engine::Store store(folder_, &disk);
            EXPECT_EQ(store.Values(), c.loaded);
            for (int slot : c.unreadable)
                EXPECT_EQ(LinesMentioning("saved progress " + Save(slot) + " cannot be read (" + std::strerror(error) +
                                          "); playing on without saving"),
                          1);
            store.SetInt("Step", 9);
            EXPECT_FALSE(store.Flush());
            store.SetInt("Step", 10);
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(engine::log::Lines().size(), c.unreadable.size()) << "reported once, at load";
            EXPECT_EQ(ReadBytes(Save(0)), before[0]);
            EXPECT_EQ(ReadBytes(Save(1)), before[1]);
            EXPECT_TRUE(DamagedCopies(folder_, "progress.0.save").empty());
            EXPECT_TRUE(DamagedCopies(folder_, "progress.1.save").empty());
            // Moving a save aside and putting a new one in place both need a rename, so a count of
            // zero rules out both.
            EXPECT_EQ(disk.Calls(FaultyFileSystem::kRename), 0);
        }
    }
}

TEST_F(StoreTest, FailingFlushIsReportedOnceAndTheNextGoodOneWritesEverything)
{
    struct Fault {
        FaultyFileSystem::Call call;
        int error;
        // True only for the folder sync, which comes after the rename: the new save is then
        // already visible although Flush reports failure.
        bool renameDone;  // the new file already replaced the old one when the call failed
    };
    const std::vector<Fault> faults = {
        {FaultyFileSystem::kOpen, EROFS, false},   {FaultyFileSystem::kOpen, EACCES, false},
        {FaultyFileSystem::kWrite, ENOSPC, false}, {FaultyFileSystem::kFsync, EIO, false},
        {FaultyFileSystem::kClose, EIO, false},    {FaultyFileSystem::kRename, EROFS, false},
        {FaultyFileSystem::kSyncDir, EIO, true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(FaultyFileSystem::kCallNames[fault.call]) + " fails with " +
                     std::strerror(fault.error));
        fs::remove_all(folder_);
        engine::log::Clear();
        FaultyFileSystem disk;
        engine::Store store(folder_, &disk);
        store.SetInt("Step", 1);
        ASSERT_TRUE(store.Flush());

        disk.FailAlways(fault.call, fault.error);
        const int fsyncsBefore = disk.Calls(FaultyFileSystem::kFsync);
        for (int i = 2; i <= 4; ++i) {
            store.SetInt("Step", i);
            store.SetInt("Key" + std::to_string(i), i);
            EXPECT_FALSE(store.Flush());
        }
        // A failed fsync is never tried again on the same file.
        EXPECT_LE(disk.Calls(FaultyFileSystem::kFsync) - fsyncsBefore, 3);
        const std::string report = "progress cannot be saved in " + folder_ + ": " + std::strerror(fault.error);
        EXPECT_EQ(LinesMentioning(report), 1);
        // Repeated failures add no further line. The count is taken before `onDisk` opens below,
        // because a second store on a folder in use logs a line of its own.
        EXPECT_EQ(engine::log::Lines().size(), 1u);
        EXPECT_EQ(store.GetInt("Step"), 4);
        EXPECT_EQ(store.GetInt("Key3"), 3);
        EXPECT_FALSE(fs::exists(folder_ + "/progress.save.tmp"));
        {
            engine::Store onDisk(folder_);
            if (fault.renameDone)
                EXPECT_GE(onDisk.GetInt("Step"), 2);
            else
                EXPECT_EQ(onDisk.Values(), (Values{{"Step", 1}}));
        }

        disk.Heal();
        ASSERT_TRUE(store.Flush());
        {
            engine::Store onDisk(folder_);
            EXPECT_EQ(onDisk.Values(), store.Values());
        }

        // A successful flush ends the silence, so the same fault is reported a second time, and
        // again only once for two failures. The second Flush has no new value but must still fail,
        // since Step 5 is not saved yet.
        disk.FailAlways(fault.call, fault.error);
        store.SetInt("Step", 5);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(LinesMentioning(report), 2);
    }
}

TEST_F(StoreTest, ReadOnlyFolderStillLoadsAndSavesOnceWritableAgain)
{
    {
        engine::Store store(folder_);
        store.SetInt("Step", 1);
        ASSERT_TRUE(store.Flush());
    }
    // chmod alone does not stop root, so the seam refuses writes as well.
    ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
    FaultyFileSystem disk;
    for (auto call :
         {FaultyFileSystem::kOpen, FaultyFileSystem::kRename, FaultyFileSystem::kUnlink, FaultyFileSystem::kMakeDir})
        disk.FailAlways(call, EACCES);
    engine::log::Clear();

    engine::Store store(folder_, &disk);
    EXPECT_EQ(store.GetInt("Step"), 1);
    // Loading needs no write access, so a folder that refuses writes is not worth a line until the
    // first flush fails.
    EXPECT_TRUE(engine::log::Lines().empty());
    store.SetInt("Step", 2);
    store.SetInt("Lamp", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(LinesMentioning("progress cannot be saved in " + folder_ + ": " + std::strerror(EACCES) +
                              "; playing on without saving"),
              1);

    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    disk.Heal();
    // Nothing was set since the failed flushes. The store must still know that Step and Lamp are
    // unsaved and write both.
    ASSERT_TRUE(store.Flush());
    engine::Store again(folder_);
    EXPECT_EQ(again.Values(), (Values{{"Step", 2}, {"Lamp", 1}}));
}

TEST_F(StoreTest, FolderThatCannotBeMadeIsReportedOnceAndMadeLater)
{
    const std::string blocker = root_ + "/blocker";
    WriteBytes(blocker, "a file where a folder should be");
    const std::string folder = blocker + "/deep/saves";

    engine::Store store(folder);
    // The constructor already tries to make the folder and reports the failure, before anything
    // was set. The failed flush below adds no second line.
    EXPECT_EQ(LinesMentioning("progress cannot be saved in " + folder), 1);
    store.SetInt("Step", 3);
    EXPECT_EQ(store.GetInt("Step"), 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(engine::log::Lines().size(), 1u);

    // With the file out of the way, the flush has to make all three levels, "blocker", "deep" and
    // "saves", not just the last.
    fs::remove(blocker);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ModeOf(blocker), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    engine::Store again(folder);
    EXPECT_EQ(again.Values(), (Values{{"Step", 3}}));
}

TEST_F(StoreTest, FolderThatAppearsLaterWithOldSavesDoesNotWinOverThisSession)
{
    const std::string blocker = root_ + "/card";
    WriteBytes(blocker, "not mounted yet");
    const std::string folder = blocker + "/saves";
    engine::Store store(folder);
    store.SetInt("Step", 3);
    EXPECT_FALSE(store.Flush());

    // The folder turns up holding saves from an earlier session.
    fs::remove(blocker);
    fs::create_directories(folder);
    const std::string old = SaveText(50, {"Step 9", "Old 1"});
    WriteBytes(folder + "/progress.0.save", old);

    // The store started without these files, yet its save must outrank their sequence 50, or the
    // next start would bring back Step 9. It must also leave the old file in slot 0 and take no
    // values from it.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(folder + "/progress.0.save"), old);
    engine::Store again(folder);
    EXPECT_EQ(again.Values(), (Values{{"Step", 3}}));
}

uint64_t SequenceOf(const std::string& path)
{
    const std::string text = ReadBytes(path);
    // The number starts after the first space of the header and ends at the newline. The file must
    // hold a save, since text without a space gives no place to start from.
    return std::strtoull(text.c_str() + text.find(' '), nullptr, 10);
}

// A sequence number at the largest a save can hold used to wrap the next
// save to 0, which then lost to it at every load: nothing saved after it
// ever came back.
TEST_F(StoreTest, SequenceNumbersNeverWrap)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Adding 1 to kMax gives 0 in uint64_t. Starting at kMax the first flush meets the limit, and
    // starting one below it a later one does; four flushes cross it either way and go on for a few
    // saves beyond.
    for (uint64_t newest : {kMax - 1, kMax}) {
        for (bool olderCopy : {true, false}) {
            SCOPED_TRACE(std::to_string(newest) + (olderCopy ? ", with an older copy" : ", alone"));
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            if (olderCopy) WriteBytes(Save(0), SaveText(newest - 1, {"Step 1"}));
            WriteBytes(Save(1), SaveText(newest, {"Step 2"}));
            engine::log::Clear();
            {
                engine::Store store(folder_);
                for (int32_t step = 3; step <= 6; ++step) {
                    store.SetInt("Step", step);
                    ASSERT_TRUE(store.Flush());
                    // A fresh store checks the disk after each flush, because a save that loses to
                    // an older one would go unnoticed by the store that wrote it.
                    EXPECT_EQ(engine::Store(folder_).GetInt("Step"), step);
                }
            }
            for (int slot : {0, 1}) EXPECT_NE(SequenceOf(Save(slot)), 0u);
            EXPECT_EQ(LinesMentioning("damaged"), 0);
        }
    }

    // Cut between the two renames that start the numbers again: the last
    // confirmed save is what comes back, and the next flush finishes the job.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteBytes(Save(0), SaveText(kMax - 1, {"Step 1"}));
    WriteBytes(Save(1), SaveText(kMax, {"Step 2"}));
    FaultyFileSystem disk;
    engine::Store store(folder_, &disk);
    // The first rename of the flush works and the second fails with EIO. Step 3 is then not
    // confirmed, so a load must still give Step 2.
    disk.FailAfter(FaultyFileSystem::kRename, 1, EIO);
    store.SetInt("Step", 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(engine::Store(folder_).GetInt("Step"), 2);
    disk.Heal();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(engine::Store(folder_).GetInt("Step"), 3);
    store.SetInt("Step", 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(engine::Store(folder_).GetInt("Step"), 4);
}

TEST_F(StoreTest, ShortAndInterruptedWritesStillWriteEverything)
{
    FaultyFileSystem disk;
    disk.Stutter(7);
    Values written;
    {
        engine::Store store(folder_, &disk);
        for (int i = 0; i < 25; ++i) store.SetInt("Room" + std::to_string(i) + ".State", i * 1000 - 7);
        ASSERT_TRUE(store.Flush());
        written = store.Values();
    }
    // The save is roughly 490 bytes, which at 7 per call takes about 70 writes. With an
    // interrupted call between them the count comes near 140, so passing 100 shows that the
    // stutter was really at work.
    EXPECT_GT(disk.Calls(FaultyFileSystem::kWrite), 100);

    engine::Store again(folder_);
    EXPECT_EQ(again.Values(), written);
    EXPECT_TRUE(engine::log::Lines().empty());
}

// The child side of the kill test: flush a rising Step forever and tell the
// parent each value that Flush() confirmed.
[[noreturn]] void FlushUntilKilled(const std::string& folder, int ackFd)
{
    engine::Store store(folder);
    // Continues from the step found on disk, so the values keep rising across kills and the parent
    // can compare one round with the next.
    for (int32_t step = store.GetInt("Step") + 1;; ++step) {
        store.SetInt("Step", step);
        // Every filler is derived from Step, so a load that mixed two saves would show a filler
        // that does not fit its step.
        for (int k = 0; k < 24; ++k) store.SetInt("Filler" + std::to_string(k), step * k);
        // _exit leaves at once, without running the cleanup of the test program copied by fork.
        // Code 2 means a failed flush and 3 a failed pipe; the parent prints the code.
        if (!store.Flush()) ::_exit(2);
        const char* bytes = reinterpret_cast<const char*>(&step);
        for (size_t done = 0; done < sizeof step;) {
            const ssize_t n = ::write(ackFd, bytes + done, sizeof step - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);
            done += size_t(n);
        }
    }
}

TEST_F(StoreTest, KillAtARandomMomentLosesAtMostTheUnconfirmedFlush)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lifeMs(1, 20);
    int32_t confirmed = 0;
    // Fifty kills, and more on a slow machine (under an emulator, or busy)
    // until fifty flushes have been confirmed: there a kill 1 to 20 ms after
    // the start often lands before the child's first flush.
    for (int round = 0; round < 50 || (confirmed <= 50 && round < 1000); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            FlushUntilKilled(folder_, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the child is gone and its descriptors are closed, so the store opened
        // below does not find the folder in use.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);

        // Reads until end of file and keeps the last value. The end comes only because no write
        // end is left open: the parent closed its own above and the child's went with the kill.
        int32_t ack = 0;
        while (::read(pipeFds[0], &ack, sizeof ack) == ssize_t(sizeof ack)) confirmed = ack;
        ::close(pipeFds[0]);

        engine::log::Clear();
        engine::Store store(folder_);
        const int32_t step = store.GetInt("Step");
        // A kill can land after a flush reached the disk but before its value went through the
        // pipe. With 12 confirmed, 12 or 13 is right; 11 would be a lost save.
        ASSERT_TRUE(step == confirmed || step == confirmed + 1) << "step " << step << ", confirmed " << confirmed;
        EXPECT_EQ(store.GetInt("Filler5"), step * 5);
        EXPECT_TRUE(engine::log::Lines().empty());
        // What was loaded becomes the new base, even if it was never confirmed. Otherwise 13 on
        // disk with 12 confirmed, followed by a round killed between flush 14 and its message,
        // would look like a jump of two.
        confirmed = step;
    }
    // Guards against a run that passes only because the kills came before anything was saved.
    EXPECT_GT(confirmed, 50);
}

}  // namespace
