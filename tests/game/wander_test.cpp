// A player who taps whatever can be tapped, in any order, from every point of
// the walkthrough, now and then ending the app (closed or killed) and coming
// back. Whatever they do, the item bar shows and selects only what is really
// held, never an empty slot for a held item, the menu's hint can always be
// reached and read, and afterwards the walkthrough, played on, still reaches
// the ending. The walk is seeded, so a failure names the seed and the taps
// that led to it, and plays again the same way.
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Which slot each item picture belongs to, and the saved states in which the
// item is held: from 1 up to (not including) `usedUp`. The sphinx tablet is
// only ever looked at in room 4, never carried.
struct Item {
    const char* picture;  // pictures/items/NAME.svg
    const char* key;
    int slot;
    int usedUp;
    bool ItemController::*chosen;  // none for an item only looked at
};
const Item kItems[] = {
    {"knife", "KnifeSave", 1, 3, &ItemController::isKnife},
    {"earring1", "Earring1Save", 1, 2, &ItemController::isEarring1},
    {"crossPaper", "CrossPaperSave", 1, 2, nullptr},
    {"bioculars", "BioSave", 2, 2, &ItemController::isBioculars},
    {"lighter", "LighterSave", 2, 2, &ItemController::isLighter},
    {"keyBlue", "KeyBlueSave", 2, 2, &ItemController::isKeyBlue},
    {"hummer", "HummerSave", 2, 2, &ItemController::isHummer},
    {"earring2", "Earring2Save", 2, 2, &ItemController::isEarring2},
    {"driver", "DriverSave", 3, 2, &ItemController::isDriver},
    {"keyRed", "KeyRedSave", 3, 2, &ItemController::isKeyRed},
    {"ango", "AngoSave", 3, 2, nullptr},
    {"mukiHint", "MukiHintSave", 3, 2, nullptr},
    {"crossArrow", "CrossArrowSave", 3, 2, nullptr},
    {"emojiHint", "EmojiSave", 4, 2, &ItemController::isEmojiHint},
    {"ICcard", "ICcardSave", 4, 2, &ItemController::isICcard},
    {"catSturture", "CatSave", 4, 2, &ItemController::isCatSturture},
};

using Progress = std::map<std::string, int32_t>;

// The stand-in advert's close control, over everything while it shows.
const char* const kAdvertClose = "Adverts/Card/Frame/Close";

class WanderTest : public GameTest {
public:
    WanderTest()
    {
        dev = false;  // as a player has it: no developer keys
        drawOnlyWhenLookedAt = true;  // the checks read what objects show
    }

    // Plays walkthrough.play here, tap by tap; its checks and shots are the
    // walkthrough test's business. `afterLine` runs after each line. Played
    // strictly, every tap must land. Played on from a wander, taps that can
    // no longer be made (an item already taken) are skipped and counted, and
    // the title's new game is left out: what was found must stay found.
    int PlayWalkthrough(bool lenient, const std::function<void()>& afterLine)
    {
        std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/walkthrough.play");
        EXPECT_TRUE(in) << "cannot read walkthrough.play";
        int skipped = 0;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string verb, arg;
            words >> verb >> arg;
            if (verb == "tap" && lenient && arg.starts_with("Title/") && arg != "Title/Continue") {
                continue;
            } else if (verb == "tap") {
                engine::TapResult r = TryTap(arg);
                if (!r.ok) ++skipped;
                if (!lenient) {
                    EXPECT_TRUE(r.ok) << "walkthrough.play:" << number << ": " << r.why;
                }
            } else if (verb == "wait") {
                Seconds(std::stod(arg));
            } else if (verb == "key") {
                runtime->InjectKey(arg == "esc" ? engine::Key::Escape : engine::Key::Space);
                Frames(1);
            } else if (verb == "restart") {
                Restart();
            } else if (verb == "kill") {
                KillAndReopen();
            }
            afterLine();
        }
        return skipped;
    }

    // What the store holds after each save of the walkthrough, from a new
    // game on.
    std::vector<Progress> WalkthroughSaves()
    {
        std::vector<Progress> saves{{}};
        // The walkthrough is written for a run without adverts.
        const engine::StandInMode mode = ads->Mode();
        ads->SetMode(engine::StandInMode::Off);
        Fresh();
        Open();
        uint64_t writes = store->Writes();
        PlayWalkthrough(false, [&] {
            if (store->Writes() == writes) return;
            writes = store->Writes();
            saves.push_back(store->Values());
        });
        ads->SetMode(mode);
        return saves;
    }

    // Whatever the wander found, used or left, the walkthrough played on from
    // a restart still reaches the ending. Empty when it does.
    std::string FinishProblem()
    {
        Restart();
        bool ended = false;
        const int skipped = PlayWalkthrough(true, [&] { ended |= Shown("Ending"); });
        if (ended) return {};
        return "the walkthrough played on from here never reaches the ending (" + std::to_string(skipped) +
               " taps skipped)";
    }

    // Every button the player could tap now, in scene order.
    std::vector<std::string> Tappable() const
    {
        std::vector<std::string> paths;
        std::vector<const engine::Object*> todo{runtime->Find("Play")->Parent()};
        while (!todo.empty()) {
            const engine::Object* o = todo.back();
            todo.pop_back();
            for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) todo.push_back(it->get());
            if (!o->button() || !o->Parent()) continue;
            std::string path = o->Path();
            if (runtime->CanTap(path).ok) paths.push_back(path);
        }
        return paths;
    }

    // Each slot shows a held item of its own, or is empty with none held; an
    // item never found is never the chosen one; and a slot just selected
    // chose what it shows. (An item stays chosen after its use, unseen,
    // until another is selected: that is how the bar is meant to work.)
    std::string BarProblem(int selectedSlot) const
    {
        const ItemController& bar = Bar();
        for (const Item& item : kItems) {
            const std::string picture = std::string("pictures/items/") + item.picture + ".svg";
            const bool chosen = item.chosen && bar.*item.chosen;
            if (chosen && store->GetInt(item.key) < 1) return std::string(item.picture) + " is chosen, never found";
            if (item.slot == selectedSlot && item.chosen && SlotShows(item.slot) == picture && !chosen)
                return "slot " + std::to_string(item.slot) + " was selected with " + item.picture +
                       " in it, which is not chosen";
        }
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string shows = SlotShows(slot);
            bool anyHeld = false, shownHeld = false;
            for (const Item& item : kItems) {
                if (item.slot != slot) continue;
                const int32_t v = store->GetInt(item.key);
                const bool held = v >= 1 && v < item.usedUp;
                anyHeld |= held;
                if (shows == std::string("pictures/items/") + item.picture + ".svg") {
                    if (!held) return "slot " + std::to_string(slot) + " shows " + item.picture + " with " + item.key +
                                      " = " + std::to_string(v);
                    shownHeld = true;
                }
            }
            if (anyHeld && !shownHeld) return "slot " + std::to_string(slot) + " shows " + shows + " with an item held";
            if (!anyHeld && shows != "none") return "slot " + std::to_string(slot) + " shows " + shows;
        }
        return {};
    }

    // The way a stuck player asks for help: back out (the back key) until the
    // menu button can be tapped, open the menu, ask for the hint, take the
    // offer, and read it. Then back to play. Empty when all of it worked.
    std::string HintProblem()
    {
        for (int i = 0; i < 8 && !runtime->CanTap("Play/UI/MenuButton").ok; ++i) {
            runtime->InjectKey(engine::Key::Escape);
            Seconds(0.4);
        }
        // A burning stump or an opening lock holds the screen for a moment.
        if (!runtime->CanTap("Play/UI/MenuButton").ok) Seconds(2);
        if (engine::TapResult r = TryTap("Play/UI/MenuButton"); !r.ok) return "the menu button: " + r.why;
        if (engine::TapResult r = TryTap("Menu/Card/Hint"); !r.ok) return "the menu's hint: " + r.why;
        // Watch the video, if there is one, to its end.
        for (int i = 0; i < 60 && !Shown("Hint"); ++i) {
            if (runtime->CanTap("HintOffer/Card/Watch").ok)
                TryTap("HintOffer/Card/Watch");
            else if (runtime->CanTap(kAdvertClose).ok &&
                     At("Adverts/Card/Frame/Countdown").text()->Get().rfind("あと", 0) != 0)
                TryTap(kAdvertClose);
            Seconds(0.5);
        }
        if (!Shown("Hint")) return "the hint never opens";
        if (At("Hint/Card/HintText").text()->Get().empty()) return "the hint is empty";
        for (int i = 0; i < 4 && (Shown("Hint") || Shown("HintOffer") || Shown("Menu")); ++i) {
            runtime->InjectKey(engine::Key::Escape);
            Seconds(0.4);
        }
        if (Shown("Hint") || Shown("Menu")) return "the back key does not close the hint and the menu";
        return {};
    }
};

// The saves are shared out over four tests, which the test runner can run
// side by side: every fourth one, starting from the parameter. Each has the
// stand-in adverts answer in its own way, since a full-screen advert covers
// everything while it shows.
class Wander : public WanderTest, public ::testing::WithParamInterface<size_t> {
public:
    Wander()
    {
        const engine::StandInMode modes[] = {engine::StandInMode::Off, engine::StandInMode::Fill,
                                             engine::StandInMode::NoFill, engine::StandInMode::FailToShow};
        ads->SetMode(modes[GetParam() % 4]);
    }
};

TEST_P(Wander, AnyTapsFromAnySaveKeepTheBarTrueTheHintInReachAndTheGameFinishable)
{
    const std::vector<Progress> saves = WalkthroughSaves();
    ASSERT_GE(saves.size(), 20u) << "the walkthrough should save at every stage";
    constexpr int kSteps = 400;
    for (size_t s = GetParam(); s < saves.size(); s += 4) {
        const unsigned seed = 1000 + unsigned(s);
        SCOPED_TRACE("from save " + std::to_string(s) + " of the walkthrough, seed " + std::to_string(seed));
        Fresh();
        {
            engine::Store own(DataPath());
            for (const auto& [key, value] : saves[s]) own.SetInt(key, value);
            ASSERT_TRUE(own.Flush());
        }
        Open();
        std::mt19937 random(seed);
        std::deque<std::string> recent;  // what led to a failure
        auto fail = [&](const std::string& what) {
            std::string trail;
            for (const std::string& r : recent) trail += "\n  " + r;
            ADD_FAILURE() << what << "\nlast actions:" << trail;
        };
        bool failed = false;
        int idle = 0;  // steps in a row with nothing to tap
        for (int step = 0; step < kSteps && !failed; ++step) {
            std::string action;
            const unsigned roll = random() % 100;
            if (Shown("Title") && runtime->CanTap("Title/Continue").ok) {
                // The title leads back into play; a new game is not a wander.
                action = "continue";
                TryTap("Title/Continue");
            } else if (roll < 3) {
                action = "restart";
                Restart();
            } else if (roll < 6) {
                action = "kill";
                KillAndReopen();
            } else if (roll < 10) {
                action = "back key";
                runtime->InjectKey(engine::Key::Escape);
                Frames(1);
            } else {
                std::vector<std::string> paths = Tappable();
                std::erase_if(paths, [](const std::string& p) { return p.starts_with("Title/"); });
                if (paths.empty()) {
                    action = "nothing to tap: wait";
                    // A fade or a timed opening takes a second or two; a
                    // screen that takes no tap for longer is a dead end.
                    if (++idle > 10) {
                        fail("nothing on the screen can be tapped");
                        failed = true;
                    }
                } else {
                    idle = 0;
                    action = "tap " + paths[random() % paths.size()];
                    TryTap(action.substr(4));
                }
            }
            Seconds(0.4);
            recent.push_back(std::to_string(step) + ": " + action);
            if (recent.size() > 25) recent.pop_front();
            if (Shown("Title") || !Shown("Play")) continue;
            // The slot a tap just took to "selected", if it was a slot.
            int selected = 0;
            const int32_t ItemController::*states[] = {&ItemController::intItem1, &ItemController::intItem2,
                                                       &ItemController::intItem3, &ItemController::intItem4};
            for (int n = 1; n <= 4; ++n)
                if (action == "tap Play/UI/ItemBar/Slot" + std::to_string(n) && Bar().*states[n - 1] == 1) selected = n;
            if (std::string p = BarProblem(selected); !p.empty()) {
                fail(p);
                failed = true;
            } else if (step % 30 == 29) {
                if (std::string h = HintProblem(); !h.empty()) {
                    fail(h);
                    failed = true;
                }
                recent.push_back("(asked for a hint)");
            }
        }
        if (!failed) {
            if (std::string f = FinishProblem(); !f.empty()) fail(f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFourthSave, Wander, ::testing::Range<size_t>(0, 4));

}  // namespace
