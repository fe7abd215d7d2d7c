// The hint follows the saved progress: from what an earlier session left, to
// the text the hint panel shows.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/store.h"
#include "game/hint_steps.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using Progress = std::vector<std::pair<std::string, int>>;

// Each group's stages as play leaves them, done in the story's order.
const Progress kGroup1 = {{"KnifeSave", 2}, {"IsCut", 1}, {"BioSave", 2}, {"LighterSave", 1}, {"DriverSave", 2}};
const Progress kGroup2 = {{"EmojiSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 2}, {"KeyRedSave", 2}};
const Progress kGroup3 = {{"HummerSave", 2}, {"Earring2Save", 1}, {"AngoSave", 2}, {"MukiHintSave", 1},
                          {"ICcardSave", 2}, {"KnifeSave", 3},    {"IsCut", 1},    {"Earring1Save", 1}};
const Progress kGroup4 = {{"Earring1Save", 2}, {"Earring2Save", 2},   {"SfiSave", 1},        {"CatSave", 2},
                          {"MukiHintSave", 2}, {"CrossPaperSave", 2}, {"CrossArrowSave", 2}, {"EmojiSave", 2}};

// Both earrings on the bust and the sphinx found, with room 2's picture
// sheet used: where the late second ring's out-of-order rows start.
const Progress kBothEarringsHung = {{"Earring1Save", 2}, {"Earring2Save", 2}, {"LeftEar", 1},
                                    {"RightEar", 1},     {"SfiSave", 1},      {"EmojiSave", 2}};

// Later entries win, so a case can spell "all of group 1, but ...".
Progress Join(std::initializer_list<Progress> parts)
{
    // The parts are only strung together, so a key may occur twice. Joining groups 1 and 3 gives
    // KnifeSave 2 and later KnifeSave 3, and Save below keeps the 3.
    Progress out;
    for (const Progress& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

hint_steps::Progress Last(const Progress& progress)
{
    hint_steps::Progress last;
    for (const auto& [k, v] : progress) last[k] = v;
    return last;
}

class HintTest : public GameTest {
public:
    void Save(const Progress& progress)
    {
        testing_support::GameStore s(DataPath());
        for (const auto& [k, v] : Last(progress)) s.SetInt(k, v);
        ASSERT_TRUE(s.Flush());
    }

    // Opens the menu's hint entry in the 17th frame after the start, once
    // both chains (14 and 16 steps long) have had time to catch up, and
    // reads what it wrote into the hint panel.
    std::string HintAfterCatchingUp()
    {
        Open();      // frame 1
        Continue();  // 2
        Frames(13);
        Tap("Play/UI/MenuButton");  // 16
        Tap("Menu/Card/Hint");      // runs before the 17th frame's chain steps
        return At("Hint/Card/HintText").text()->Get();
    }
};

TEST_F(HintTest, TheHintFollowsTheSavedProgress)
{
    struct Case {
        const char* what;
        Progress saved;
        const char* hint;
    };
    // Every state is one that play saves: in the story's order, and out of
    // it where a lock was opened by trying before its clue was found or an
    // item went to a later use first.
    const std::vector<Case> cases = {
        {"a fresh game", {}, "何か切れるものを\n見つけよう"},
        {"the knife held", {{"KnifeSave", 1}}, "ナイフを使って\n棚についたロープを切ろう"},
        {"the rope cut, no binoculars", {{"KnifeSave", 2}, {"IsCut", 1}}, "遠くを見れるもの\nを見つけよう"},
        {"the binoculars held", {{"KnifeSave", 2}, {"IsCut", 1}, {"BioSave", 1}}, "双眼鏡で窓の外\nを見てみよう"},
        {"the lighter taken with the binoculars, the screws still in",
         {{"KnifeSave", 2}, {"IsCut", 1}, {"BioSave", 2}, {"LighterSave", 1}, {"DriverSave", 1}},
         "ドライバーで棚の横\nにあるネジを外そう"},
        {"group 1 done", kGroup1, "棚の中の本の\n絵を参考に\nパスワードを解こう"},
        {"the blue key's door before the red key's",
         Join({kGroup1, {{"EmojiSave", 2}, {"LighterSave", 2}, {"KeyRedSave", 1}, {"KeyBlueSave", 1}}}),
         "青い鍵で\nドアを開けよう"},
        {"the red key last", Join({kGroup1, kGroup2, {{"KeyRedSave", 1}}}), "赤い鍵で\nドアを開けよう"},
        {"the bar lock guessed: the binoculars are still to be found",
         {{"KnifeSave", 2}, {"IsCut", 1}, {"DriverSave", 1}, {"LighterSave", 1}},
         "遠くを見れるもの\nを見つけよう"},
        {"... and found: their look through the window is passed by",
         {{"KnifeSave", 2}, {"IsCut", 1}, {"DriverSave", 1}, {"LighterSave", 1}, {"BioSave", 1}},
         "ドライバーで棚の横\nにあるネジを外そう"},
        {"the top lock guessed before the rope was cut",
         {{"KnifeSave", 1}, {"EmojiSave", 1}},
         "ナイフを使って\n棚についたロープを切ろう"},
        {"the wooden box guessed before its clues",
         {{"KnifeSave", 2}, {"IsCut", 1}, {"BioSave", 1}, {"EmojiSave", 2}, {"KeyRedSave", 1}},
         "双眼鏡で窓の外\nを見てみよう"},
        // The box took nothing then: the sheet, found afterwards, waits for
        // room 6's locker.
        {"the wooden box guessed, its picture sheet found after",
         Join({kGroup1, {{"EmojiSave", 1}, {"LighterSave", 2}, {"KeyBlueSave", 2}, {"KeyRedSave", 2}}}),
         "プールの魚の\n高さと向き\nに注目しよう"},
        {"... before the keys went into the door",
         Join({kGroup1, {{"EmojiSave", 1}, {"LighterSave", 2}, {"KeyBlueSave", 1}, {"KeyRedSave", 1}}}),
         "青い鍵で\nドアを開けよう"},
        {"room 5's locker guessed before the pyramids were seen", Join({kGroup1, kGroup2, {{"ICcardSave", 1}}}),
         "プールの魚の\n高さと向き\nに注目しよう"},
        {"the IC card used before the hammer was found", Join({kGroup1, kGroup2, {{"ICcardSave", 2}}}),
         "プールの魚の\n高さと向き\nに注目しよう"},
        {"room 6's locker guessed before the card reader",
         Join({kGroup1,
               kGroup2,
               {{"HummerSave", 2},
                {"Earring2Save", 1},
                {"AngoSave", 2},
                {"MukiHintSave", 1},
                {"ICcardSave", 1},
                {"CatSave", 1},
                {"SfiSave", 1}}}),
         "カードリーダー\nを探そう"},
        {"the knife in the fish before the rope, the rope cut after, one earring hung",
         Join({kGroup1, kGroup2, {{"KnifeSave", 3}, {"Earring1Save", 2}, {"LeftEar", 1}}}),
         "プールの魚の\n高さと向き\nに注目しよう"},
        // The knife stays in the bar for the rope; the fish is done.
        {"the knife in the fish with the rope still whole", Join({kGroup2, {{"KnifeSave", 1}, {"Earring1Save", 1}}}),
         "ナイフを使って\n棚についたロープを切ろう"},
        {"... the rope cut after: on to the binoculars",
         Join({kGroup2, {{"KnifeSave", 3}, {"IsCut", 1}, {"Earring1Save", 1}}}), "遠くを見れるもの\nを見つけよう"},
        // Written before the knife kept its second use: the game hands it back.
        {"an older save: the knife used up on the fish, the rope whole",
         Join({kGroup2, {{"KnifeSave", 3}, {"Earring1Save", 1}}}), "ナイフを使って\n棚についたロープを切ろう"},
        {"the statues guessed with the three-digit lock still shut: its sheet is still to find",
         Join({kGroup1,
               kGroup2,
               kBothEarringsHung,
               {{"HummerSave", 2},
                {"AngoSave", 1},
                {"ICcardSave", 2},
                {"KnifeSave", 3},
                {"CatSave", 2},
                {"CrossArrowSave", 1}}}),
         "かけた数に\n左側の数字\nを足してみよう"},
        // Saved before the statues stopped using up a sheet never found: a
        // start shows the compartment emptied.
        {"an older save: the statues guessed, the direction sheet used up unfound",
         Join({kGroup1,
               kGroup2,
               kBothEarringsHung,
               {{"HummerSave", 2},
                {"AngoSave", 1},
                {"ICcardSave", 2},
                {"KnifeSave", 3},
                {"CatSave", 2},
                {"MukiHintSave", 2},
                {"CrossArrowSave", 1}}}),
         "もう一つの\nヒントと合わせて\n考えよう"},
        // The door used the arrow sheet never found: the statues stay
        // unsolved, and are of no more use.
        {"the exit door opened by trying before the statue was placed",
         Join({kGroup1,
               kGroup2,
               kGroup3,
               kBothEarringsHung,
               {{"CrossPaperSave", 3}, {"CatSave", 1}, {"CrossArrowSave", 3}}}),
         "猫の銅像を\n台座に置こう"},
        {"... and the statue set: only the way out is left, the statues unsolved",
         Join({kGroup1,
               kGroup2,
               kGroup3,
               kBothEarringsHung,
               {{"CrossPaperSave", 3}, {"CatSave", 2}, {"CrossArrowSave", 3}}}),
         "開いたドアから\n外へ出よう"},
        // Older saves have the door's use of a sheet never found as 2.
        {"an older save: the exit door opened by trying before the statues: the pedestal is left",
         Join({kGroup1,
               kGroup2,
               kGroup3,
               kBothEarringsHung,
               {{"CrossPaperSave", 2}, {"CatSave", 1}, {"CrossArrowSave", 2}}}),
         "猫の銅像を\n台座に置こう"},
        {"... and the statue set: only the way out is left",
         Join({kGroup1,
               kGroup2,
               kGroup3,
               kBothEarringsHung,
               {{"CrossPaperSave", 2}, {"CatSave", 2}, {"CrossArrowSave", 2}}}),
         "開いたドアから\n外へ出よう"},
        {"far ahead: only the exit door left",
         Join({kGroup1, kGroup2, kGroup3, kGroup4, {{"CrossArrowSave", 1}, {"CrossPaperSave", 1}}}),
         "矢印に従って\n白と黒\nを順番に押そう"},
        {"the exit door open", Join({kGroup1, kGroup2, kGroup3, kGroup4}), "開いたドアから\n外へ出よう"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Save(c.saved);
        const std::string hint = HintAfterCatchingUp();
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(hint_steps::NotDoable(hint, Last(c.saved)), "");
    }
}

TEST_F(HintTest, ClearedProgressWithoutAReloadDoesNotTakeTheHintsBack)
{
    Save({{"KnifeSave", 2}});
    Open();
    Continue();
    // Gives the hints time to move past the rope before the progress is cleared under them.
    Frames(5);
    // The space key clears the stored progress while the game keeps running; KnifeSave reading 0
    // below confirms it. The hint must still be the one for a cut rope and not the fresh game's
    // search for something that cuts.
    runtime->InjectKey(engine::Key::Space);
    Frames(1);
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/Hint");
    EXPECT_EQ(store->GetInt("KnifeSave"), 0);
    EXPECT_EQ(At("Hint/Card/HintText").text()->Get(), "遠くを見れるもの\nを見つけよう");
}

}  // namespace
