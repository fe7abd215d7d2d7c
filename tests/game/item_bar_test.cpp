// The item bar: rebuilt from the saved progress at start, and the three-tap
// cycle of each slot (select, close-up, close).
#include <functional>

#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

class ItemBarTest : public GameTest {
public:
    std::string SlotPath(int n) { return "Play/UI/ItemBar/Slot" + std::to_string(n); }
    // "knife", "none", ...: the item picture a slot shows.
    std::string SlotShows(int n)
    {
        const engine::Sprite& s = At(SlotPath(n) + "/Picture").image()->GetSprite();
        if (s.IsNone()) return "none";
        std::string label = s.Describe();
        size_t slash = label.rfind('/'), dot = label.rfind('.');
        return label.substr(slash + 1, dot - slash - 1);
    }
    bool SlotEnabled(int n) { return At(SlotPath(n)).button()->IsEnabled(); }
    bool Outlined(int n) { return At(SlotPath(n)).outline()->IsEnabled(); }
    void TapSlot(int n) { Tap(SlotPath(n)); }
    ItemController& Bar() { return Controller<ItemController>("ItemController"); }
};

TEST_F(ItemBarTest, RestoresEachSlotToTheLastHeldItemOfItsChain)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> saved;
        const char* slots[4];
    };
    const Case cases[] = {
        {"nothing saved", {}, {"none", "none", "none", "none"}},
        {"knife found", {{"KnifeSave", 1}}, {"knife", "none", "none", "none"}},
        {"knife used on the rope, still carried", {{"KnifeSave", 2}}, {"knife", "none", "none", "none"}},
        {"knife used on the fish, gone", {{"KnifeSave", 3}}, {"none", "none", "none", "none"}},
        {"blue key used, hammer held", {{"KeyBlueSave", 2}, {"HummerSave", 1}}, {"none", "hummer", "none", "none"}},
        {"binoculars handed over before the lighter is taken", {{"BioSave", 2}}, {"none", "none", "none", "none"}},
        {"lighter replaces the binoculars", {{"BioSave", 1}, {"LighterSave", 1}}, {"none", "lighter", "none", "none"}},
        {"code sheet after both keys", {{"DriverSave", 2}, {"KeyRedSave", 2}, {"AngoSave", 1}}, {"none", "none", "ango", "none"}},
        {"direction sheet replaces the code sheet", {{"AngoSave", 1}, {"MukiHintSave", 1}}, {"none", "none", "mukiHint", "none"}},
        {"paper hint after the earring", {{"KnifeSave", 3}, {"Earring1Save", 2}, {"CrossPaperSave", 1}}, {"crossPaper", "none", "none", "none"}},
        {"IC card after the picture sheet", {{"EmojiSave", 2}, {"ICcardSave", 1}}, {"none", "none", "none", "ICcard"}},
        {"out-of-range value restores nothing", {{"KnifeSave", 7}, {"CatSave", -1}}, {"none", "none", "none", "none"}},
        {"every slot full", {{"KnifeSave", 1}, {"BioSave", 1}, {"DriverSave", 1}, {"EmojiSave", 1}}, {"knife", "bioculars", "driver", "emojiHint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved(c.saved);
        Open();
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(SlotShows(n), c.slots[n - 1]) << "slot " << n;
            EXPECT_EQ(SlotEnabled(n), std::string(c.slots[n - 1]) != "none") << "slot " << n;
        }
    }
}

TEST_F(ItemBarTest, HeldItemsComeBackAfterARestart)
{
    Saved({{"KnifeSave", 1}, {"LighterSave", 1}});
    Open();
    Continue();
    TapSlot(1);
    Restart();
    Continue();
    EXPECT_EQ(SlotShows(1), "knife");
    EXPECT_EQ(SlotShows(2), "lighter");
    EXPECT_FALSE(Outlined(1)) << "the selection is not saved";
    EXPECT_FALSE(Bar().isKnife);
}

TEST_F(ItemBarTest, SelectionSequences)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> saved;
        std::vector<int> taps;
        std::function<void(ItemBarTest&)> check;
    };
    const Case cases[] = {
        {"another item replaces the chosen one", {{"KnifeSave", 1}, {"BioSave", 1}}, {1, 2},
         [](ItemBarTest& t) {
             EXPECT_FALSE(t.Bar().isKnife);
             EXPECT_TRUE(t.Bar().isBioculars);
             EXPECT_FALSE(t.Outlined(1));
             EXPECT_TRUE(t.Outlined(2));
         }},
        {"a look-only item keeps the earlier choice", {{"BioSave", 1}, {"AngoSave", 1}}, {2, 3},
         [](ItemBarTest& t) {
             EXPECT_TRUE(t.Bar().isBioculars);
             EXPECT_FALSE(t.Bar().isAngo);
             EXPECT_TRUE(t.Outlined(3));
             EXPECT_FALSE(t.Outlined(2));
         }},
        {"closing a look-only item lets the next choice add to the old one",
         {{"KnifeSave", 1}, {"BioSave", 1}, {"AngoSave", 1}}, {1, 3, 3, 3, 2},
         [](ItemBarTest& t) {
             EXPECT_TRUE(t.Bar().isKnife);
             EXPECT_TRUE(t.Bar().isBioculars);
         }},
        {"three taps open and close the IC card", {{"ICcardSave", 1}}, {4, 4, 4},
         [](ItemBarTest& t) {
             EXPECT_FALSE(t.Shown("Play/UI/CloseUps/ICcard"));
             EXPECT_FALSE(t.Bar().isICcard);
             EXPECT_FALSE(t.Bar().IsChooseItem());
             EXPECT_EQ(t.Bar().intItem4, 0);
             EXPECT_FALSE(t.Outlined(4));
         }},
        {"three taps unchoose the blue key", {{"KeyBlueSave", 1}}, {2, 2, 2},
         [](ItemBarTest& t) { EXPECT_FALSE(t.Bar().isKeyBlue); }},
        {"selecting another slot hides an open close-up", {{"KnifeSave", 1}, {"DriverSave", 1}}, {1, 1, 3},
         [](ItemBarTest& t) {
             EXPECT_FALSE(t.Shown("Play/UI/CloseUps/Knife"));
             EXPECT_EQ(t.Bar().intItem1, 0);
             EXPECT_EQ(t.Bar().intItem3, 1);
             EXPECT_FALSE(t.Bar().isKnife);
             EXPECT_TRUE(t.Bar().isDriver);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved(c.saved);
        Open();
        Continue();
        for (int slot : c.taps) TapSlot(slot);
        c.check(*this);
    }
}

TEST_F(ItemBarTest, SecondTapShowsTheCloseUpOverTheRoom)
{
    Saved({{"KnifeSave", 1}});
    Open();
    Continue();
    TapSlot(1);
    EXPECT_TRUE(Outlined(1));
    EXPECT_TRUE(Bar().isKnife);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Knife"));
    TapSlot(1);
    EXPECT_TRUE(Shown("Play/UI/CloseUps/Knife"));
    EXPECT_FALSE(TryTap("Play/UI/RightButton").ok) << "the close-up covers the arrows";
    TapSlot(1);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Knife"));
    EXPECT_FALSE(Bar().isKnife);
}

TEST_F(ItemBarTest, StartingANewGameEmptiesTheBarButLeavesButtonsEnabled)
{
    // The app was killed after the wipe: the flag is up, an item is stored.
    Saved({{"ResetFlag", 1}, {"KnifeSave", 1}});
    Open();
    Tap("Title/NewGame");
    Tap("Title/GoNewGamePanel/Dialog/Start");
    EXPECT_EQ(SlotShows(1), "none");
    EXPECT_FALSE(Bar().flagknife);
    ASSERT_TRUE(SlotEnabled(1));
    // An enabled slot with no item: highlighted, then a close-up step that
    // shows nothing, then idle again.
    TapSlot(1);
    EXPECT_TRUE(Outlined(1));
    TapSlot(1);
    EXPECT_EQ(Bar().intItem1, 2);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Knife"));
    TapSlot(1);
    EXPECT_EQ(Bar().intItem1, 0);
    EXPECT_FALSE(Outlined(1));
}

TEST_F(ItemBarTest, UseOperationsEmptyTheSlotAndKeepTheChoice)
{
    Saved({{"KnifeSave", 1}, {"KeyBlueSave", 1}});
    Open();
    Continue();
    TapSlot(1);
    Bar().UseItem1();  // the rope is cut: released, still carried
    Frames(1);
    EXPECT_FALSE(Outlined(1));
    EXPECT_EQ(SlotShows(1), "knife");
    EXPECT_TRUE(Bar().isKnife);
    Bar().UseKnife();
    Frames(1);
    EXPECT_EQ(SlotShows(1), "none");
    EXPECT_FALSE(SlotEnabled(1));
    EXPECT_TRUE(Bar().isKnife) << "used, but still the chosen item";
    Bar().UseKeyBlue();
    Frames(1);
    EXPECT_EQ(SlotShows(2), "none");
    EXPECT_FALSE(Bar().flagkeyBlue);
}

}  // namespace
