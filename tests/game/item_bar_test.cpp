// The item bar: rebuilt from the saved progress at start, and the three-tap
// cycle of each slot (select, close-up, close).
#include <array>
#include <functional>

#include "inventory/ItemController.h"
#include "shell/SaveController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Reads the item bar from two sides: what is drawn, found by scene path, and what ItemController
// holds, which is the chosen flags (isKnife and the like), the presence flags (flagknife) and a
// tap counter per slot (intItem1 to intItem4). The two sides can disagree, so tests check both.
// Slots count from 1. The helpers have to be public, because the check functions in
// SelectionSequences reach them through an ItemBarTest reference from inside a derived test class.
class ItemBarTest : public GameTest {
public:
    std::string SlotPath(int n) { return "Play/UI/ItemBar/Slot" + std::to_string(n); }
    // "knife", "none", ...: the item picture a slot shows.
    std::string SlotShows(int n)
    {
        // This SlotShows hides the inherited one, which TwoInASlotTest uses and which gives the
        // whole picture path. Here the path is cut down to the bare item name, to keep the tables
        // short.
        const engine::Sprite& s = At(SlotPath(n) + "/Picture").image()->GetSprite();
        // An empty slot has to be answered before the label is cut up. "none" is also the word the
        // tables use for it.
        if (s.IsNone()) return "none";
        std::string label = s.Describe();
        size_t slash = label.rfind('/'), dot = label.rfind('.');
        // For "pictures/items/knife.svg" the last slash is at 14 and the last dot at 20, so 5
        // characters from 15 give "knife". A label with no slash works too: npos + 1 wraps to 0
        // and the length comes out as the dot's position.
        return label.substr(slash + 1, dot - slash - 1);
    }
    bool SlotEnabled(int n) { return At(SlotPath(n)).button()->IsEnabled(); }
    bool Outlined(int n) { return At(SlotPath(n)).outline()->IsEnabled(); }
    void TapSlot(int n) { Tap(SlotPath(n)); }
    ItemController& Bar() { return Controller<ItemController>("ItemController"); }
};

// Covers the rebuild at start alone: each row stores progress, opens the game and reads the four
// slots without a single tap.
TEST_F(ItemBarTest, RestoresEachSlotToTheLastHeldItemOfItsChain)
{
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. They live as long as the cases array
        // does, so a Case copied to somewhere that outlives the array would be left with a
        // dangling list.
        std::initializer_list<std::pair<const char*, int>> saved;
        // Index 0 is slot 1. The entries are the names SlotShows gives, with "none" for an empty
        // slot.
        const char* slots[4];
    };
    // For most items 1 is held and 2 is used, but the knife has two uses, so it is still carried
    // at 2 and gone at 3. The rows with KnifeSave 3 set IsCut as well: with the rope whole the
    // game brings the knife back, as a row of AfterAStartTheSwitchReachesTheItemBehind shows.
    const Case cases[] = {
        {"nothing saved", {}, {"none", "none", "none", "none"}},
        {"knife found", {{"KnifeSave", 1}}, {"knife", "none", "none", "none"}},
        {"knife used on the rope, still carried", {{"KnifeSave", 2}}, {"knife", "none", "none", "none"}},
        {"knife used on the fish, gone", {{"KnifeSave", 3}, {"IsCut", 1}}, {"none", "none", "none", "none"}},
        {"blue key used, hammer held", {{"KeyBlueSave", 2}, {"HummerSave", 1}}, {"none", "hummer", "none", "none"}},
        {"the binoculars used up with the lighter's take",
         {{"BioSave", 2}, {"LighterSave", 1}},
         {"none", "lighter", "none", "none"}},
        {"binoculars picked up after a guessed bar lock: the lighter in front",
         {{"BioSave", 1}, {"LighterSave", 1}},
         {"none", "lighter", "none", "none"}},
        {"code sheet after both keys",
         {{"DriverSave", 2}, {"KeyRedSave", 2}, {"AngoSave", 1}},
         {"none", "none", "ango", "none"}},
        {"direction sheet replaces the code sheet",
         {{"AngoSave", 1}, {"MukiHintSave", 1}},
         {"none", "none", "mukiHint", "none"}},
        {"paper hint after the earring",
         {{"KnifeSave", 3}, {"IsCut", 1}, {"Earring1Save", 2}, {"CrossPaperSave", 1}},
         {"crossPaper", "none", "none", "none"}},
        {"IC card after the picture sheet", {{"EmojiSave", 2}, {"ICcardSave", 1}}, {"none", "none", "none", "ICcard"}},
        {"out-of-range value restores nothing", {{"KnifeSave", 7}, {"CatSave", -1}}, {"none", "none", "none", "none"}},
        {"every slot full",
         {{"KnifeSave", 1}, {"BioSave", 1}, {"DriverSave", 1}, {"EmojiSave", 1}},
         {"knife", "bioculars", "driver", "emojiHint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved is given just this row's keys, so the progress of the row before has to be gone
        // first.
        Fresh();
        Saved(c.saved);
        // There is no Continue here: the slots must be right as soon as the game is open, before
        // the player leaves the title.
        Open();
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(SlotShows(n), c.slots[n - 1]) << "slot " << n;
            // A slot can be tapped exactly when it shows an item. The std::string makes this a
            // comparison of text; two char pointers would be compared by address.
            EXPECT_EQ(SlotEnabled(n), std::string(c.slots[n - 1]) != "none") << "slot " << n;
        }
    }
}

// Slot 1 is selected before the restart so that there is a selection to lose. The items must come
// back, while the outline and the chosen flag must not.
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

// Each row plays a list of slot taps on a restored bar and then looks at the state they leave. A
// slot's counter goes 0 idle, 1 selected, 2 close-up open, and back to 0 on the third tap.
TEST_F(ItemBarTest, SelectionSequences)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> saved;
        std::vector<int> taps;
        // Gets the running fixture as its argument, since the table's functions capture nothing.
        std::function<void(ItemBarTest&)> check;
    };
    const Case cases[] = {
        {"another item replaces the chosen one",
         {{"KnifeSave", 1}, {"BioSave", 1}},
         {1, 2},
         [](ItemBarTest& t) {
             // Choosing an item with a use clears the choice made before it: tap 1 sets isKnife,
             // tap 2 clears it and sets isBioculars.
             EXPECT_FALSE(t.Bar().isKnife);
             EXPECT_TRUE(t.Bar().isBioculars);
             EXPECT_FALSE(t.Outlined(1));
             EXPECT_TRUE(t.Outlined(2));
         }},
        {"a look-only item keeps the earlier choice",
         {{"BioSave", 1}, {"AngoSave", 1}},
         {2, 3},
         [](ItemBarTest& t) {
             // The code sheet can be looked at but not chosen. The outline moves to slot 3 while
             // the binoculars stay the chosen item, so the outline does not tell which item is
             // chosen.
             EXPECT_TRUE(t.Bar().isBioculars);
             EXPECT_FALSE(t.Bar().isAngo);
             EXPECT_TRUE(t.Outlined(3));
             EXPECT_FALSE(t.Outlined(2));
         }},
        {"closing a look-only item lets the next choice add to the old one",
         {{"KnifeSave", 1}, {"BioSave", 1}, {"AngoSave", 1}},
         {1, 3, 3, 3, 2},
         [](ItemBarTest& t) {
             // Tap 1 chooses the knife. The three taps on slot 3 select, open and close the code
             // sheet without touching that choice. Tap 2 then adds the binoculars and clears
             // nothing, so two chosen flags are up at once, unlike in the first row, where slot 2
             // is tapped straight after slot 1.
             EXPECT_TRUE(t.Bar().isKnife);
             EXPECT_TRUE(t.Bar().isBioculars);
         }},
        {"three taps open and close the IC card",
         {{"ICcardSave", 1}},
         {4, 4, 4},
         [](ItemBarTest& t) {
             EXPECT_FALSE(t.Shown("Play/UI/CloseUps/ICcard"));
             EXPECT_FALSE(t.Bar().isICcard);
             EXPECT_FALSE(t.Bar().IsChooseItem());
             // The counter went 1, 2, 0, so the next tap on the slot would select again.
             EXPECT_EQ(t.Bar().intItem4, 0);
             EXPECT_FALSE(t.Outlined(4));
         }},
        {"three taps unchoose the blue key",
         {{"KeyBlueSave", 1}},
         {2, 2, 2},
         [](ItemBarTest& t) { EXPECT_FALSE(t.Bar().isKeyBlue); }},
        {"selecting another slot hides an open close-up",
         {{"KnifeSave", 1}, {"DriverSave", 1}},
         {1, 1, 3},
         [](ItemBarTest& t) {
             // After two taps slot 1 stands at 2 with the knife's close-up open. The tap on slot 3
             // has to reset that counter as well as hide the picture, or slot 1 would go on from
             // the middle of its cycle.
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
    // TryTap is used because the tap is expected to be refused, and its result can be checked for
    // that.
    EXPECT_FALSE(TryTap("Play/UI/RightButton").ok) << "the close-up covers the arrows";
    TapSlot(1);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Knife"));
    EXPECT_FALSE(Bar().isKnife);
}

// Both ways must leave the state a third tap on the slot leaves: close-up hidden, counter at 0, no
// outline, nothing chosen.
TEST_F(ItemBarTest, ATapOnTheCloseUpOrTheBackKeyClosesItAsTheSlotsThirdTapDoes)
{
    // Over room 1's cabinet close-up, whose back control the item's close-up
    // covers: only the item's close-up closes.
    const char* ways[] = {"a tap on the close-up", "the back key"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Fresh();
        Saved({{"KnifeSave", 2}, {"DriverSave", 1}});
        Open();
        Continue();
        // Opens a second layer below the item's close-up, so that a key press or tap handled twice
        // would show as a closed cabinet panel.
        Tap("Play/Rooms/Room1/Wall/Cabinet");
        TapSlot(3);
        TapSlot(3);
        ASSERT_TRUE(Shown("Play/UI/CloseUps/Driver"));
        if (std::string(way) == "the back key") {
            // The key is only injected here; the frame that follows is what acts on it.
            runtime->InjectKey(engine::Key::Escape);
            Frames(1);
        } else {
            Tap("Play/UI/CloseUps/Driver/Dim");
        }
        EXPECT_FALSE(Shown("Play/UI/CloseUps/Driver"));
        EXPECT_EQ(Bar().intItem3, 0);
        EXPECT_FALSE(Outlined(3));
        EXPECT_FALSE(Bar().isDriver);
        EXPECT_TRUE(Shown("Play/Rooms/Room1/CabinetPanel")) << "one step back, not two";
    }
}

TEST_F(ItemBarTest, StartingANewGameEmptiesTheBarButLeavesButtonsEnabled)
{
    // The app was killed after the wipe: the flag is up, an item is stored.
    Saved({{"ResetFlag", 1}, {"KnifeSave", 1}});
    Open();
    Tap("Title/NewGame");
    Tap("Title/GoNewGamePanel/Dialog/Start");
    EXPECT_EQ(SlotShows(1), "none");
    // The presence flag must fall together with the picture, though the slot's button stays
    // enabled.
    EXPECT_FALSE(Bar().flagknife);
    // An ASSERT, because the taps below mean nothing on a disabled slot.
    ASSERT_TRUE(SlotEnabled(1));
    // An enabled slot with no item: highlighted, then a close-up step that
    // shows nothing, then idle again.
    TapSlot(1);
    EXPECT_TRUE(Outlined(1));
    TapSlot(1);
    // The counter moves with the taps, whether or not the slot has an item: 1, 2, then 0.
    EXPECT_EQ(Bar().intItem1, 2);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Knife"));
    TapSlot(1);
    EXPECT_EQ(Bar().intItem1, 0);
    EXPECT_FALSE(Outlined(1));
}

// The bar's operations are called directly, with no SaveController operation before them, to show
// what each does to the slot, the outline and the choice.
TEST_F(ItemBarTest, UseOperationsEmptyTheSlotAndKeepTheChoice)
{
    Saved({{"KnifeSave", 1}, {"KeyBlueSave", 1}});
    Open();
    Continue();
    TapSlot(1);
    // UseItem1 takes the outline away and leaves the picture and isKnife. UseKnife, further down,
    // is the one that empties the slot.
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
    // The blue key was never tapped, so a use must empty its slot without the item having been
    // chosen.
    Bar().UseKeyBlue();
    Frames(1);
    EXPECT_EQ(SlotShows(2), "none");
    EXPECT_FALSE(Bar().flagkeyBlue);
}

// What a pick-up or a use does to the progress and the bar, as the room's
// control runs it: the progress store's operation, then the bar's.
struct ItemEvent {
    // The word the event lists below use to look up the entry, so it must match them letter for
    // letter.
    const char* name;
    void (SaveController::*save)();
    void (ItemController::*bar)();  // nullptr: the bar is not told
};

// The entries with nullptr leave the bar untold about a use. The item must still not return to its
// slot later, which the last row of the test below checks with the lighter.
const ItemEvent kEvents[] = {
    {"get driver", &SaveController::GetDriver, &ItemController::GetDriver},
    {"use driver", &SaveController::UseDriver, &ItemController::UseDriver},
    {"get keyRed", &SaveController::GetKeyRed, &ItemController::GetKeyRed},
    {"use keyRed", &SaveController::UseKeyRed, &ItemController::UseKeyRed},
    {"get ango", &SaveController::GetAngo, &ItemController::GetAngo},
    {"get emojiHint", &SaveController::GetEmoji, &ItemController::GetEmojiHint},
    {"use emojiHint", &SaveController::UseEmoji, &ItemController::UseEmojiHint},
    {"get ICcard", &SaveController::GetICcard, &ItemController::GetICcard},
    {"get catSturture", &SaveController::GetCatStature, &ItemController::GetCatSatatuer},
    {"get bioculars", &SaveController::GetBio, &ItemController::GetBioculars},
    {"use bioculars", &SaveController::UseBio, nullptr},  // the bar lock opens
    {"get lighter", &SaveController::GetLighter, &ItemController::GetLghter},
    {"use lighter", &SaveController::UseLighter, nullptr},  // the stump's key is taken
    {"get keyBlue", &SaveController::GetKeyBlue, &ItemController::GetKeyBlue},
    {"use keyBlue", &SaveController::UseKeyBlue, &ItemController::UseKeyBlue},
    {"get knife", &SaveController::GetKnife, &ItemController::GetKnife},
    {"use knife on the rope", &SaveController::UseKnife, nullptr},
    {"use knife on the fish", &SaveController::UseKnife2, &ItemController::UseKnife},
};

// Plays pick-ups and uses in and out of the story's order, then compares the slots twice: in play,
// and after a restart from what was saved.
TEST_F(ItemBarTest, EachSlotShowsAHeldItemWhateverTheOrderThingsWereFoundIn)
{
    struct Case {
        const char* what;
        std::vector<const char*> events;
        const char* slots[4];
        // Keys to look up in the store once the events have run. An empty list checks none.
        std::initializer_list<std::pair<const char*, int>> stored;
        // What a restart shows where it differs from play: the front of a
        // slot holding two is not saved, so the story's later item shows.
        std::array<const char*, 4> restored{};
    };
    // In play the newest pick-up is in front: red key, then screwdriver, shows the screwdriver.
    // Using the front item brings a held one behind it forward. A late pick-up must not lower
    // progress either: "use emojiHint" followed by "get emojiHint" leaves EmojiSave at 2.
    const Case cases[] = {
        {"the story's order",
         {"get driver", "use driver", "get keyRed"},
         {"none", "none", "keyRed", "none"},
         {{"DriverSave", 2}}},
        {"the red key while the screwdriver is unused",
         {"get driver", "get keyRed"},
         {"none", "none", "keyRed", "none"},
         {{"DriverSave", 1}, {"KeyRedSave", 1}}},
        {"... and the key used: the screwdriver comes back",
         {"get driver", "get keyRed", "use keyRed"},
         {"none", "none", "driver", "none"},
         {{"DriverSave", 1}, {"KeyRedSave", 2}}},
        {"the screwdriver found after the red key: the pick-up in front",
         {"get keyRed", "get driver"},
         {"none", "none", "driver", "none"},
         {},
         {"none", "none", "keyRed", "none"}},
        {"the screwdriver used from behind the red key",
         {"get driver", "get keyRed", "use driver"},
         {"none", "none", "keyRed", "none"},
         {{"DriverSave", 2}}},
        {"the code sheet with the screwdriver still held",
         {"get driver", "get keyRed", "use keyRed", "get ango"},
         {"none", "none", "ango", "none"},
         {}},
        {"the hint sheet taken after the box used it: shown a moment, then gone",
         {"use emojiHint", "get emojiHint"},
         {"none", "none", "none", "none"},
         {{"EmojiSave", 2}}},
        {"the hint sheet used up while the IC card shows",
         {"get emojiHint", "get ICcard", "use emojiHint"},
         {"none", "none", "none", "ICcard"},
         {{"EmojiSave", 2}}},
        {"the cat statue before the IC card is used",
         {"get ICcard", "get catSturture"},
         {"none", "none", "none", "catSturture"},
         {}},
        {"the lighter after the binoculars were handed over",
         {"get bioculars", "use bioculars", "get lighter"},
         {"none", "lighter", "none", "none"},
         {{"BioSave", 2}}},
        {"the binoculars picked up after a guessed bar lock gave the lighter",
         {"get lighter", "get bioculars"},
         {"none", "bioculars", "none", "none"},
         {{"BioSave", 1}, {"LighterSave", 1}},
         {"none", "lighter", "none", "none"}},
        {"the blue key used: the used lighter does not come back",
         {"get lighter", "use lighter", "get keyBlue", "use keyBlue"},
         {"none", "none", "none", "none"},
         {}},
    };
    // The written return type matters: without it the lambda would return a copy of the entry. The
    // reference stays valid because kEvents outlives the test.
    auto event = [](const char* name) -> const ItemEvent& {
        for (const ItemEvent& e : kEvents)
            if (std::string(e.name) == name) return e;
        // A misspelt event name fails the test here instead of quietly dropping a step from the
        // row.
        throw std::runtime_error(std::string("no event ") + name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open();
        Continue();
        // Looked up anew for each row and used just for the events, before the restart further
        // down.
        auto& save = Controller<SaveController>("SaveController");
        for (const char* name : c.events) {
            const ItemEvent& e = event(name);
            (save.*e.save)();
            if (e.bar) (Bar().*e.bar)();
            // Each event gets its own frame, so the bar settles between them as it would between a
            // player's actions.
            Frames(1);
        }
        Seconds(1.1);  // past a found item's moment in its slot
        for (const auto& [key, value] : c.stored) EXPECT_EQ(store->GetInt(key), value) << key;
        // The order counts: the first pass checks the running game and ends by restarting it, and
        // the second checks what came back.
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "in play");
            for (int n = 1; n <= 4; ++n) {
                // A row fills all four restored entries or none, so a null first entry means the
                // restart must show the same as play. For the screwdriver found after the red key,
                // slot 3 wants "driver" in the first pass and "keyRed" in the second.
                const std::string want = restarted && c.restored[0] ? c.restored[size_t(n - 1)] : c.slots[n - 1];
                EXPECT_EQ(SlotShows(n), want) << "slot " << n;
                EXPECT_EQ(SlotEnabled(n), want != "none") << "slot " << n;
            }
            if (!restarted) {
                Restart();
                Continue();
            }
        }
    }
}

// With two items held in one slot, the presence flag, the choice and the close-up must all belong
// to the one in front.
TEST_F(ItemBarTest, ASlotSelectsWhatItShows)
{
    // Held: the screwdriver, and the red key in front of it.
    Saved({{"DriverSave", 1}, {"KeyRedSave", 1}});
    Open();
    Continue();
    EXPECT_TRUE(Bar().flagkeyRed);
    EXPECT_FALSE(Bar().flagdriver) << "one presence flag per slot, the shown item's";
    TapSlot(3);
    EXPECT_TRUE(Bar().isKeyRed);
    EXPECT_FALSE(Bar().isDriver);
    TapSlot(3);
    EXPECT_TRUE(Shown("Play/UI/CloseUps/KeyRed"));
    EXPECT_FALSE(Shown("Play/UI/CloseUps/Driver"));
    TapSlot(3);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/KeyRed"));
}

TEST_F(ItemBarTest, ClosingASlotHidesACloseUpLeftFromTheItemBefore)
{
    // The hint sheet's close-up is open when a later item of its slot
    // arrives: the next tap on the slot still closes it.
    Saved({{"EmojiSave", 1}});
    Open();
    Continue();
    TapSlot(4);
    TapSlot(4);
    ASSERT_TRUE(Shown("Play/UI/CloseUps/EmojiHint"));
    // Progress first and then the bar, the same order as the events above.
    Controller<SaveController>("SaveController").GetICcard();
    Bar().GetICcard();
    Frames(1);
    EXPECT_EQ(SlotShows(4), "ICcard");
    // Slot 4's counter stands at 2, so this tap is the closing one, although the item has changed
    // since the second. Hiding just the shown item's close-up would leave the hint sheet's on the
    // screen.
    TapSlot(4);
    EXPECT_FALSE(Shown("Play/UI/CloseUps/EmojiHint"));
    EXPECT_FALSE(Shown("Play/UI/CloseUps/ICcard"));
}

}  // namespace

namespace {

using testing_support::GameTest;

// Covers the small switch a slot shows while it holds two items: it brings the other item forward,
// selects it, and carries the number held. Slot pictures are compared here by their whole path, as
// the inherited SlotShows gives it.
class TwoInASlotTest : public GameTest {
public:
    std::string Switch(int n) { return "Play/UI/ItemBar/Slot" + std::to_string(n) + "/Switch"; }
    std::string Count(int n) { return At(Switch(n) + "/Count").text()->Get(); }
    bool Outlined(int n) { return At("Play/UI/ItemBar/Slot" + std::to_string(n)).outline()->IsEnabled(); }
};

// Room 6's locker opened by trying pictures before the IC card went into
// the reader: the card and the cat statue share slot 4, and the card must
// still reach the reader.
TEST_F(TwoInASlotTest, TheSwitchBringsTheOtherItemForwardAndSelectsIt)
{
    // EmojiSave 2 means the picture sheet of the same slot is used up, so the count is 2 and not
    // 3. The knife is there to be chosen first and then displaced by the switch.
    Saved({{"ICcardSave", 1}, {"CatSave", 1}, {"EmojiSave", 2}, {"SfiSave", 1}, {"KnifeSave", 1}});
    Open();
    Continue();
    EXPECT_EQ(SlotShows(4), "pictures/items/catSturture.svg");
    ASSERT_TRUE(Shown(Switch(4)));
    EXPECT_EQ(Count(4), "2");
    EXPECT_FALSE(Shown(Switch(1))) << "a slot with one item has no switch";

    Tap("Play/UI/ItemBar/Slot1");  // the knife chosen first
    // One tap does two things: it changes the front item and selects it, which clears the knife's
    // choice and outline just as a tap on the slot would.
    Tap(Switch(4));
    EXPECT_EQ(SlotShows(4), "pictures/items/ICcard.svg");
    EXPECT_TRUE(Outlined(4));
    EXPECT_FALSE(Outlined(1));
    EXPECT_TRUE(Bar().isICcard);
    EXPECT_FALSE(Bar().isCatSturture);
    EXPECT_FALSE(Bar().isKnife);
    // The slot's own taps go on from "selected" with the item it now shows.
    Tap("Play/UI/ItemBar/Slot4");
    // The switch left the slot at "selected", so a single tap is enough to open the close-up.
    EXPECT_TRUE(Shown("Play/UI/CloseUps/ICcard"));
    Tap(Switch(4));  // switching with a close-up open closes it
    EXPECT_FALSE(Shown("Play/UI/CloseUps/ICcard"));
    EXPECT_FALSE(Shown("Play/UI/CloseUps/CatSturture"));
    EXPECT_EQ(SlotShows(4), "pictures/items/catSturture.svg");
    EXPECT_TRUE(Bar().isCatSturture);
    EXPECT_FALSE(Bar().isICcard);

    // The last switch put the statue in front and chose it. The card has to be chosen again before
    // it can be used on the reader.
    Tap(Switch(4));
    Tap("Play/UI/LeftButton");
    Tap("Play/Rooms/Room4/Wall/Cabinet");
    Tap("Play/Rooms/Room4/CabinetPanel/CardReader");
    Tap("Play/Rooms/Room4/CardReaderPanel/Reader");
    EXPECT_EQ(store->GetInt("ICcardSave"), 2) << "the card reached the reader";
    // Using the card up brings the statue forward without a tap, and the switch goes because there
    // is nothing left to change to.
    EXPECT_EQ(SlotShows(4), "pictures/items/catSturture.svg");
    EXPECT_FALSE(Shown(Switch(4))) << "one item left";
}

// Out-of-order states that play saves, with two items in one slot after a
// start: the switch shows both, and brings the one behind to the front.
TEST_F(TwoInASlotTest, AfterAStartTheSwitchReachesTheItemBehind)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> saved;
        int slot;
        const char* front;
        const char* behind;
        // A pointer to the chosen flag, so that each row can name a different one. It is nullptr
        // for the direction sheet, which can be looked at but not chosen.
        bool ItemController::*chosen;  // by the switch; none for a sheet
    };
    const Case cases[] = {
        {"the fish cut before the rope: the knife kept for the rope",
         {{"KnifeSave", 1}, {"Earring1Save", 1}},
         1,
         "earring1",
         "knife",
         &ItemController::isKnife},
        {"an older save with the knife used up on the fish, the rope whole",
         {{"KnifeSave", 3}, {"Earring1Save", 1}},
         1,
         "earring1",
         "knife",
         &ItemController::isKnife},
        {"the direction sheet found after the statues were guessed",
         {{"MukiHintSave", 1}, {"CrossArrowSave", 1}, {"CatSave", 2}},
         3,
         "crossArrow",
         "mukiHint",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved(c.saved);
        Open();
        Continue();
        const std::string picture = "pictures/items/";
        EXPECT_EQ(SlotShows(c.slot), picture + c.front + ".svg");
        ASSERT_TRUE(Shown(Switch(c.slot)));
        EXPECT_EQ(Count(c.slot), "2");
        Tap(Switch(c.slot));
        EXPECT_EQ(SlotShows(c.slot), picture + c.behind + ".svg");
        // Reading a flag through a null member pointer is undefined, so rows without one skip the
        // check.
        if (c.chosen) {
            EXPECT_TRUE(Bar().*c.chosen);
        }
    }
}

// Two late pick-ups: one item that is still of use and stays in front, and one already used up
// that shows briefly and leaves.
TEST_F(TwoInASlotTest, APickUpIsAlwaysSeen)
{
    // The bar lock guessed, the lighter taken; the binoculars picked up
    // afterwards come to the front of slot 2 and keep their place there.
    Saved({{"LighterSave", 1}});
    Open();
    Continue();
    Tap("Play/Rooms/Room1/Wall/Binoculars");
    // In play the fresh pick-up is in front. A start from the same progress would show the lighter
    // instead, as the restore test has it.
    EXPECT_EQ(SlotShows(2), "pictures/items/bioculars.svg");
    EXPECT_EQ(Count(2), "2");
    Tap("Play/UI/ItemBar/Slot2");
    EXPECT_TRUE(Bar().isBioculars);

    // The hint sheet taken from the cabinet after the wooden box used it:
    // it is shown in its slot for a moment, then the slot is as before.
    Fresh();
    // The sheet already counts as used, and the IC card is the item slot 4 shows before and after.
    Saved({{"EmojiSave", 2}, {"KeyRedSave", 1}, {"ICcardSave", 1}});
    Open();
    Continue();
    Controller<SaveController>("SaveController").GetEmoji();
    Bar().GetEmojiHint();
    Frames(1);
    EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg");
    Seconds(1.1);
    EXPECT_EQ(SlotShows(4), "pictures/items/ICcard.svg");
    // The sheet was shown but is not held, so the slot has one item and no switch.
    EXPECT_FALSE(Shown(Switch(4)));
}

}  // namespace
