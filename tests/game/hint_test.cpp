// The hint follows the saved progress: from what an earlier session left, to
// the text the hint panel shows.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/store.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using Progress = std::vector<std::pair<std::string, int>>;

// Stored values that complete one group of hints; the lists below do the same for the next groups.
// For most of these keys done means 2, but the knife goes on to 3 in the third group, and SfiSave
// and CrossPaperSave count as done at 1 in the fourth.
const Progress kGroup1 = {{"KnifeSave", 2}, {"BioSave", 2}, {"DriverSave", 2}};
const Progress kGroup2 = {{"EmojiSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 2}, {"KeyRedSave", 2}};
const Progress kGroup3 = {{"HummerSave", 2}, {"AngoSave", 2}, {"ICcardSave", 2}, {"KnifeSave", 3}};
const Progress kGroup4 = {{"Earring1Save", 2}, {"Earring2Save", 2}, {"SfiSave", 1},      {"CatSave", 2},
                          {"MukiHintSave", 2}, {"CrossPaperSave", 1}, {"CrossArrowSave", 2}};

// Later entries win, so a case can spell "all of group 1, but ...".
Progress Join(std::initializer_list<Progress> parts)
{
    // The parts are only strung together, so a key may occur twice. Joining groups 1 and 3 gives
    // KnifeSave 2 and later KnifeSave 3, and Save below keeps the 3.
    Progress out;
    for (const Progress& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class HintTest : public GameTest {
public:
    void Save(const Progress& progress)
    {
        std::map<std::string, int> last;
        for (const auto& [k, v] : progress) last[k] = v;
        // Writes through a store of its own, before the game is opened, so the game meets these
        // values as if an earlier session had left them. The flush is checked because an unwritten
        // file would look like a fresh game.
        engine::Store s(DataPath());
        for (const auto& [k, v] : last) s.SetInt(k, v);
        ASSERT_TRUE(s.Flush());
    }

    // Opens the menu's hint entry in the 17th frame after the start, once
    // both chains (14 and 16 steps long) have had time to catch up, and
    // reads what it wrote into the hint panel.
    std::string HintAfterCatchingUp()
    {
        Open();  // frame 1
        Continue();  // 2
        // Frames 1 and 2 plus these 13 make 15, and the menu tap takes the 16th, in which the
        // longer chain can make its last step. With fewer frames the panel could be read while a
        // chain is still catching up.
        Frames(13);
        Tap("Play/UI/MenuButton");  // 16
        Tap("Menu/Card/Hint");  // runs before the 17th frame's chain steps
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
    const std::vector<Case> cases = {
        {"a fresh game", {}, "何か切れるものを\n見つけよう"},
        {"the knife held", {{"KnifeSave", 1}}, "ナイフを使って\n棚についたロープを切ろう"},
        {"the rope cut, no binoculars", {{"KnifeSave", 2}}, "遠くを見れるもの\nを見つけよう"},
        {"the binoculars held", {{"KnifeSave", 2}, {"BioSave", 1}}, "双眼鏡で窓の外\nを見てみよう"},
        {"the screwdriver held",
         {{"KnifeSave", 2}, {"BioSave", 2}, {"DriverSave", 1}},
         "ドライバーで棚の横\nにあるネジを外そう"},
        {"group 1 done", kGroup1, "棚の中の本の\n絵を参考に\nパスワードを解こう"},
        {"the blue key's door before the red key's",
         Join({kGroup1, {{"EmojiSave", 2}, {"LighterSave", 2}, {"KeyRedSave", 1}, {"KeyBlueSave", 1}}}),
         "青い鍵で\nドアを開けよう"},
        {"the red key last", Join({kGroup1, kGroup2, {{"KeyRedSave", 1}}}), "赤い鍵で\nドアを開けよう"},
        {"group 3 done while group 2 is open", Join({kGroup1, kGroup3, {{"EmojiSave", 1}}}),
         "切り株を燃やせる\nものを探そう"},
        {"the knife spent on the fish before the rope was cut", {{"KnifeSave", 3}},
         "遠くを見れるもの\nを見つけよう"},
        {"the statue set without the sphinx recorded",
         Join({kGroup1, kGroup2, kGroup3, {{"Earring1Save", 2}, {"Earring2Save", 2}, {"CatSave", 2}}}),
         "猫の向き\nを参考にしよう"},
        {"the IC card used before the hammer was found", Join({kGroup1, kGroup2, {{"ICcardSave", 2}}}),
         "魚を捌こう"},
        {"far ahead: only the exit door left",
         Join({kGroup1, kGroup2, kGroup3, kGroup4, {{"CrossArrowSave", 1}}}),
         "矢印に従って\n白と黒\nを順番に押そう"},
        {"every group done", Join({kGroup1, kGroup2, kGroup3, kGroup4}), "矢印に従って\n白と黒\nを順番に押そう"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before Save, which would otherwise add its keys to those of the previous
        // case.
        Fresh();
        Save(c.saved);
        EXPECT_EQ(HintAfterCatchingUp(), c.hint);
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
