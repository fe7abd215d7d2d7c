// The walkthrough scripts, played by the game program as a player would:
// each stretch plays through, and a kill right after any one of its saves
// (no quit step), a restart and the rest of the script still reach its end.
// That is the promise that a crash at any moment leaves a game that can be
// finished.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;

struct Stretch {
    const char* name;  // for the test's name
    // Played one after the other, each from the title (a restart between).
    std::vector<const char*> scripts;
    // What an earlier session left saved; empty for a new install.
    std::vector<std::pair<const char*, int>> saved;
    const char* lastShot;  // proves the script reached its end
    unsigned fewestSaves;  // proves the kills had saves to land after
};

const Stretch kStretches[] = {
    {"FirstStretch", {"first_stretch.play"}, {}, "14-cactus.png", 6},
    {"Room3FromItsClues",
     {"room3.play"},
     {{"EmojiSave", 1}, {"KeyBlueSave", 1}, {"KnifeSave", 2}, {"BioSave", 2}, {"DriverSave", 2}, {"LighterSave", 2}},
     "15-room5.png",
     3},
    {"NewGameToTheSecondRing", {"room2.play", "room3.play"}, {}, "15-room5.png", 12},
    // At the door into the second ring: both keys in it, the rope cut with
    // the knife still held, the code sheet picked up in room 6.
    {"Rooms7And8FromTheDoor",
     {"room78.play"},
     {{"AngoSave", 1},
      {"KnifeSave", 2},
      {"BioSave", 2},
      {"DriverSave", 2},
      {"EmojiSave", 2},
      {"LighterSave", 2},
      {"KeyRedSave", 2},
      {"KeyBlueSave", 2}},
     "23-fish-restored.png",
     4},
    // Late in the second ring: the paper hint and the direction sheet held,
    // the sphinx seen, both keys in room 3's door, and the picture hint
    // sheet still held for room 6's locker to use up.
    {"Rooms6And9LateInTheSecondRing",
     {"room69.play"},
     {{"EmojiSave", 1},
      {"MukiHintSave", 1},
      {"CrossPaperSave", 1},
      {"BioSave", 2},
      {"DriverSave", 2},
      {"LighterSave", 2},
      {"KeyRedSave", 2},
      {"KeyBlueSave", 2},
      {"HummerSave", 2},
      {"ICcardSave", 2},
      {"Earring1Save", 2},
      {"Earring2Save", 2},
      {"KnifeSave", 3},
      {"IsCut", 1}},
     "20-statues-solved.png",
     4},
    // Both keys in room 3's door, both earrings held: the knife and the
    // hammer spent on them.
    {"Room5FromTheDoor",
     {"room5.play"},
     {{"KnifeSave", 3},
      {"IsCut", 1},
      {"BioSave", 2},
      {"DriverSave", 2},
      {"EmojiSave", 2},
      {"LighterSave", 2},
      {"KeyRedSave", 2},
      {"KeyBlueSave", 2},
      {"HummerSave", 2},
      {"AngoSave", 2},
      {"MukiHintSave", 1},
      {"Earring1Save", 1},
      {"Earring2Save", 1}},
     "18-room5-again.png",
     5},
    // The first ring guessed out of the hints' order, then the knife put
    // into the fish before the rope, and the rope cut after: every view
    // shows what was and was not done.
    {"OutOfOrderFromANewGame", {"out_of_order.play"}, {}, "07-rope-cut.png", 10},
    // The whole game, every stage in the order the hints lead, out through
    // room 1's exit door to the ending.
    {"NewGameToTheEnding", {"walkthrough.play"}, {}, "90-ending.png", 25},
};

// ctest lists the stretch by name rather than by its bytes.
void PrintTo(const Stretch& s, std::ostream* os) { *os << s.name; }

class Walkthrough : public ::testing::TestWithParam<Stretch> {
protected:
    Walkthrough() { engine::log::SetEcho(false); }

    using Result = testing_support::ProgramResult;

    // The stretch's scripts as one, a restart between them.
    std::string Script()
    {
        std::string text;
        for (const char* s : GetParam().scripts) {
            if (!text.empty()) text += "restart\n";
            std::string part = ReadAll(std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/" + s);
            if (part.empty()) ADD_FAILURE() << "cannot read " << s;
            text += part + "\n";
        }
        std::string path = work.Path() + "/stretch.play";
        std::ofstream(path) << text;
        return path;
    }

    Result Play(const std::string& script, const std::string& extra)
    {
        TempDir data;
        if (!GetParam().saved.empty()) {
            testing_support::GameStore s(data.Path());
            for (const auto& [key, value] : GetParam().saved) s.SetInt(key, value);
            EXPECT_TRUE(s.Flush());
        }
        return testing_support::RunProgram("--headless --size 216x384 --play " + script + " --data-dir " + data.Path() +
                                               " --cache-dir " + work.Path() + "/pictures --shots " + work.Path() +
                                               extra,
                                           work.Path());
    }

    TempDir work;
};

TEST_P(Walkthrough, PlaysThroughAndPlaysOnAfterAKillRightAfterAnySave)
{
    const std::string script = Script();
    Result whole = Play(script, "");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(fs::exists(work.Path() + "/" + GetParam().lastShot)) << "the script's end was not reached";
    unsigned saves = 0;
    size_t played = whole.out.rfind("played");
    ASSERT_NE(played, std::string::npos) << whole.out;
    ASSERT_EQ(std::sscanf(whole.out.substr(played).c_str(), "played %*s %u saves", &saves), 1) << whole.out;
    ASSERT_GE(saves, GetParam().fewestSaves);
    const std::string last = work.Path() + "/" + GetParam().lastShot;
    unsigned reached = 0;
    for (unsigned k = 1; k <= saves; ++k) {
        SCOPED_TRACE("killed after save " + std::to_string(k));
        // Shots before the kill are not taken again, so the last one is
        // only there if this run got to the end.
        fs::remove(last);
        Result r = Play(script, " --kill-after-save " + std::to_string(k));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("killed after save " + std::to_string(k)), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(last)) << "the script's end was not reached after the kill";
        if (r.status == 0 && fs::exists(last)) ++reached;
    }
    std::printf("%s: %u saves, each killed right after in its own run; %u of those runs reached the end\n",
                GetParam().name, saves, reached);
}

INSTANTIATE_TEST_SUITE_P(Stretches, Walkthrough, ::testing::ValuesIn(kStretches),
                         [](const ::testing::TestParamInfo<Stretch>& info) { return std::string(info.param.name); });

}  // namespace
