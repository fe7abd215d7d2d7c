// A player who taps whatever can be tapped, and anywhere at all, in any
// order, from every point of the walkthrough, acting quickly or slowly, now
// and then opening a lock they have on screen with its answer (so stages get
// done out of the story's order), and ending the app (closed or killed) and
// coming back, also after the exit door opened and after the ending. Whatever
// they do, the item bar shows and selects only what is really held, never
// an empty slot for a held item; an open exit door stays open; the menu's
// hint can always be reached and names something that can be done now; and
// afterwards the walkthrough, played on, still reaches the ending. The walk
// is seeded, so a failure names the seed and the actions that led to it,
// and plays again the same way.
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/hint_steps.h"
#include "inventory/ItemController.h"
#include "rooms/room1/DoorPWController.h"
#include "rooms/room2/BottomPWController.h"
#include "rooms/room2/CabinetTopPWController.h"
#include "rooms/room3/WoodBoxPWController.h"
#include "rooms/room5/Locker5RoomPW.h"
#include "rooms/room6/LockerRoom6Controller.h"
#include "rooms/room7/CabinetBottomController.h"
#include "rooms/room7/CabinetTopPWRoom7.h"
#include "rooms/room9/CatRoll.h"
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

using Progress = hint_steps::Progress;

// The stand-in advert's close control, over everything while it shows.
const char* const kAdvertClose = "Adverts/Card/Frame/Close";

class WanderTest : public GameTest {
public:
    WanderTest()
    {
        dev = false;                  // as a player has it: no developer keys
        drawOnlyWhenLookedAt = true;  // the checks read what objects show
    }

    // Plays walkthrough.play here, tap by tap; its checks and shots are the
    // walkthrough test's business. `afterLine` runs after each line. Played
    // strictly, every tap must land. Played on from a wander, taps that can
    // no longer be made (an item already taken) are skipped and counted, and
    // the title's new game is left out: what was found must stay found.
    int PlayWalkthrough(bool lenient, const std::function<void()>& afterLine)
    {
        using Verb = engine::ScriptLine::Verb;
        int skipped = 0;
        for (const engine::ScriptLine& line : ScriptLines("walkthrough.play")) {
            // Played on from a wander, the game is continued, never begun anew.
            if (lenient && line.verb == Verb::Tap && line.path.starts_with("Title/") && line.path != "Title/Continue")
                continue;
            const engine::TapResult r = PlayLine(line);
            if (!r.ok) ++skipped;
            if (!lenient) {
                EXPECT_TRUE(r.ok) << "walkthrough.play:" << line.number << ": " << r.why;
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

    // The control each lock operation is bound to, by "Controller.Operation".
    const std::string& PathOf(const std::string& op)
    {
        if (controls.empty()) {
            std::vector<const engine::Object*> todo{runtime->Find("Play")->Parent()};
            while (!todo.empty()) {
                const engine::Object* o = todo.back();
                todo.pop_back();
                for (const auto& child : o->Children()) todo.push_back(child.get());
                if (o->button())
                    for (const auto& b : o->button()->bindings) controls.emplace(b.label, o->Path());
            }
        }
        static const std::string none;
        auto it = controls.find(op);
        if (it == controls.end()) ADD_FAILURE() << "no control runs " << op;
        return it == controls.end() ? none : it->second;
    }

    // The wheels of every lock but the exit door as the player sees them
    // turn: each starts with the scene where its picture shows, and a tap on
    // its control moves it on. Their answers are the scene's own targets
    // (the room tests hold those against the clues).
    void LearnLocks()
    {
        if (!locks.empty()) return;
        auto wheels = [&]<class C>(const char* name, const std::string& opStem, size_t count, int32_t start,
                                   int32_t (*next)(int32_t)) {
            const std::vector<int32_t>& target = Controller<C>(name).target;
            locks.emplace_back();
            for (size_t i = 0; i < count; ++i) {
                const std::string op = std::string(name) + "." + opStem + std::to_string(i + 1);
                moves[op] = {op, next};
                starts[op] = start;
                locks.back().push_back({op, target.at(i), {op}});
            }
        };
        // A bar shows steps 1 to 4, a counter one ahead; the others count
        // from 0 round their pictures.
        wheels.operator()<BottomPWController>("BottomPWController", "ClickImage", 7, 1,
                                              [](int32_t v) { return v == 4 ? 1 : v + 1; });
        wheels.operator()<CabinetTopPWController>("CabinetTopPWController", "Click", 4, 0,
                                                  [](int32_t v) { return (v + 1) % 7; });
        wheels.operator()<WoodBoxPWController>("WoodBoxPWController", "Click", 4, 0,
                                               [](int32_t v) { return (v + 1) % 7; });
        wheels.operator()<Locker5RoomPW>("Locker5RoomPW", "Click", 4, 0, [](int32_t v) { return (v + 1) % 6; });
        wheels.operator()<LockerRoom6Controller>("LockerRoom6Controller", "Click", 6, 0,
                                                 [](int32_t v) { return (v + 1) % 3; });
        wheels.operator()<CabinetBottomController>("CabinetBottomController", "Click", 3, 0,
                                                   [](int32_t v) { return (v + 1) % 10; });
        wheels.operator()<CatRoll>("CatRoll", "CatRoll", 4, 0, [](int32_t v) { return (v + 1) % 4; });
        // The fish: a height (top 0 to bottom 2, from the middle, not
        // wrapping) moved by two controls, and a facing that flips.
        const std::vector<int32_t>& fish = Controller<CabinetTopPWRoom7>("CabinetTopPWRoom7").target;
        locks.emplace_back();
        for (size_t i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i + 1), height = "fish height " + n, facing = "fish facing " + n;
            moves["CabinetTopPWRoom7.Up" + n] = {height, [](int32_t v) { return v > 0 ? v - 1 : v; }};
            moves["CabinetTopPWRoom7.Down" + n] = {height, [](int32_t v) { return v < 2 ? v + 1 : v; }};
            moves["CabinetTopPWRoom7.Mirror" + n] = {facing, [](int32_t v) { return 1 - v; }};
            starts[height] = 1;
            starts[facing] = 0;
            locks.back().push_back(
                {height, fish.at(2 * i), {"CabinetTopPWRoom7.Up" + n, "CabinetTopPWRoom7.Down" + n}});
            locks.back().push_back({facing, fish.at(2 * i + 1), {"CabinetTopPWRoom7.Mirror" + n}});
        }
    }

    int32_t WheelNow(const std::string& key) const
    {
        auto it = turned.find(key);
        return it != turned.end() ? it->second : starts.at(key);
    }

    // A tap on a control; a wheel it moves is followed.
    engine::TapResult TapNoting(const std::string& path)
    {
        std::vector<std::string> ops;
        if (const engine::Object* o = runtime->Find(path); o && o->button())
            for (const auto& b : o->button()->bindings) ops.push_back(b.label);
        engine::TapResult r = TryTap(path);
        if (r.ok)
            for (const std::string& op : ops)
                if (auto m = moves.find(op); m != moves.end())
                    turned[m->second.key] = m->second.next(WheelNow(m->second.key));
        return r;
    }

    // Whether a lock's wheels are on screen now: a tap anywhere could turn
    // one unseen by the wheels' model.
    bool LockOnScreen()
    {
        LearnLocks();
        for (const auto& [op, move] : moves)
            if (runtime->CanTap(PathOf(op)).ok) return true;
        return runtime->CanTap(PathOf("DoorPWController.WhiteClick")).ok;
    }

    // Opens the lock whose controls are on screen with its answer, a tap a
    // frame; empty if none is. The exit door starts over first.
    std::string SolveLockOnScreen()
    {
        LearnLocks();
        for (const std::vector<Goal>& lock : locks) {
            if (!runtime->CanTap(PathOf(lock.front().ops.front())).ok) continue;
            for (const Goal& g : lock)
                for (int turn = 0; turn < 12 && WheelNow(g.key) != g.want; ++turn) {
                    const std::string& op = g.ops.size() > 1 && WheelNow(g.key) > g.want ? g.ops[0] : g.ops.back();
                    if (!TapNoting(PathOf(op)).ok) return "answer the lock of " + g.key + " (left)";
                }
            return "answer the lock of " + lock.front().key;
        }
        if (!runtime->CanTap(PathOf("DoorPWController.WhiteClick")).ok) return {};
        TryTap(PathOf("DoorPWController.Reset"));
        for (char c : Controller<DoorPWController>("DoorPWController").target)
            TryTap(PathOf(c == 'W' ? "DoorPWController.WhiteClick" : "DoorPWController.BlackClick"));
        return "answer the exit door";
    }

    // A deliberate walk to room N, through the turn buttons and room 3's
    // door (only if its keys are in) or room 5's; as far as it gets.
    std::string WalkTo(int room)
    {
        auto at = [&](int n) { return Shown("Play/Rooms/Room" + std::to_string(n) + "/Wall"); };
        for (int i = 0;
             i < 4 && !runtime->CanTap("Play/UI/RightButton").ok && !runtime->CanTap("Play/UI/RightButtonK").ok; ++i) {
            runtime->InjectKey(engine::Key::Escape);
            Frames(1);
        }
        auto turnTo = [&](int n) {
            for (int i = 0; i < 5 && !at(n); ++i)
                if (!TryTap(runtime->CanTap("Play/UI/RightButtonK").ok ? "Play/UI/RightButtonK" : "Play/UI/RightButton")
                         .ok)
                    return;
        };
        const bool secondRing = runtime->CanTap("Play/UI/RightButtonK").ok;
        if (secondRing && room < 5) {
            turnTo(5);
            TryTap("Play/Rooms/Room5/Wall/Door");
            TryTap("Play/Rooms/Room5/DoorPanel/WayOut");
        } else if (!secondRing && room >= 5) {
            turnTo(3);
            TryTap("Play/Rooms/Room3/Wall/Door");
            TryTap("Play/Rooms/Room3/DoorPanel/Open");
            TryTap("Play/Rooms/Room3/DoorPanel/Open");
        }
        turnTo(room);
        return "walk to room " + std::to_string(room) + (at(room) ? "" : " (not there)");
    }

    // With both clue sheets used the exit door stands open, in play and
    // after every restart.
    std::string DoorProblem() const
    {
        const bool used = store->GetInt("CrossArrowSave") >= 2 && store->GetInt("CrossPaperSave") >= 2;
        if (!used || Shown("Play/Rooms/Room1/DoorLock") || Shown("Play/Rooms/Room1/DoorPanel")) return {};
        if (At("Play/Rooms/Room1/Wall/DoorSpot").IsShown() || !At("Play/Rooms/Room1/Wall/WayOut").IsShown())
            return "the exit door's sheets are used, but the door is shut";
        return {};
    }

    // What a start shows emptied was taken: each sheet's take is the one
    // event that saves it as found (1, or 4 after the exit door used it
    // unfound), so a view that shows its place emptied (a compartment open,
    // the code sheet gone from room 6's wall) needs that state to have been
    // seen. And a rope still whole needs the knife still to hand.
    struct Taken {
        const char* key;
        const char* place;  // a layer, or the sheet's own tap area
        bool shownOnceTaken;
    };
    static constexpr Taken kTakes[] = {
        {"EmojiSave", "Play/Rooms/Room2/Wall/TopOpen", true},
        {"AngoSave", "Play/Rooms/Room6/Wall/CodeSheet", false},
        {"MukiHintSave", "Play/Rooms/Room7/Wall/CabinetBottomOpen", true},
        {"CrossArrowSave", "Play/Rooms/Room9/Wall/BoxOpen", true},
    };
    std::set<std::string> takesSeen;
    void NoteTakes(const Progress& p)
    {
        for (const Taken& t : kTakes) {
            const int32_t v = hint_steps::Get(p, t.key);
            if (v == 1 || v == 4) takesSeen.insert(t.key);
        }
    }
    std::string WorldProblem() const
    {
        for (const Taken& t : kTakes)
            if (At(t.place).IsShown() == t.shownOnceTaken && !takesSeen.contains(t.key))
                return std::string(t.place) + (t.shownOnceTaken ? " is shown" : " is hidden") + " with " + t.key +
                       " never taken";
        if (At("Play/Rooms/Room1/CabinetPanel/Rope").IsShown() && store->GetInt("KnifeSave") >= 3)
            return "room 1's rope is whole and the knife used up";
        return {};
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

    // Each slot shows a held item of its own, or is empty with none held
    // (for a moment it may show an item found after its use); an item never
    // found is never the chosen one; and a slot just selected chose what it
    // shows. (An item stays chosen after its use, unseen, until another is
    // selected: that is how the bar is meant to work.) Just after a start,
    // when the bar is what the saved progress makes it, every held item can
    // be reached: a slot holding more shows its switch with their count.
    std::string BarProblem(int selectedSlot, bool justStarted) const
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
            // The knife and the hammer leave the bar at their first use (the
            // fish's first cut, the bottle's crack) but are saved as used
            // only at the second: in play they may be held and not shown.
            int count = 0, surely = 0;
            for (const Item& item : kItems) {
                if (item.slot != slot) continue;
                const int32_t v = store->GetInt(item.key);
                const bool held = v >= 1 && v < item.usedUp;
                anyHeld |= held;
                count += held;
                surely += held && item.key != std::string("KnifeSave") && item.key != std::string("HummerSave");
                if (shows == std::string("pictures/items/") + item.picture + ".svg") {
                    if (!held && !bar.Flashing(slot))
                        return "slot " + std::to_string(slot) + " shows " + item.picture + " with " + item.key + " = " +
                               std::to_string(v);
                    shownHeld = true;
                }
            }
            if (!bar.Flashing(slot) && (justStarted ? anyHeld : surely > 0) && !shownHeld)
                return "slot " + std::to_string(slot) + " shows " + shows + " with an item held";
            if (!bar.Flashing(slot) && !anyHeld && shows != "none")
                return "slot " + std::to_string(slot) + " shows " + shows;
            const std::string switcher = "Play/UI/ItemBar/Slot" + std::to_string(slot) + "/Switch";
            const int says = Shown(switcher) ? std::stoi(At(switcher + "/Count").text()->Get()) : shows != "none";
            if (!bar.Flashing(slot) && (justStarted ? says != count : says < surely || says > count))
                return "slot " + std::to_string(slot) + " holds " + std::to_string(count) + " items, its switch says " +
                       std::to_string(says);
        }
        return {};
    }

    std::map<std::string, std::string> controls;  // see PathOf
    // The wheels' model (see LearnLocks): how each control moves its wheel,
    // where each wheel starts, where it stands since the scene was loaded,
    // and each lock's answer, wheel by wheel.
    struct Move {
        std::string key;
        int32_t (*next)(int32_t);
    };
    struct Goal {
        std::string key;
        int32_t want;
        std::vector<std::string> ops;  // for a fish's height: up, then down
    };
    std::map<std::string, Move> moves;
    std::map<std::string, int32_t> starts;
    std::map<std::string, int32_t> turned;
    std::vector<std::vector<Goal>> locks;

    // The way a stuck player asks for help: back out (the back key) until the
    // menu button can be tapped, open the menu, ask for the hint, take the
    // offer, and read it; it must name something that can be done now. Then
    // back to play. Empty when all of it worked; `read` is the hint read.
    std::string HintProblem(std::string* read = nullptr)
    {
        // A second for the hints to follow what was just done (they catch
        // up a step a frame); no player opens the menu faster.
        Seconds(1);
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
        const std::string hint = At("Hint/Card/HintText").text()->Get();
        if (hint.empty()) return "the hint is empty";
        if (read) *read = hint;
        if (std::string p = hint_steps::NotDoable(hint, store->Values()); !p.empty()) return p;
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
    // A longer or another walk, tried by hand: ESCAPE_WANDER_STEPS and
    // ESCAPE_WANDER_SEED (the first seed; each save adds its number).
    auto setting = [](const char* name, unsigned fallback) {
        const char* v = std::getenv(name);
        return v && *v ? unsigned(std::stoul(v)) : fallback;
    };
    const int kSteps = int(setting("ESCAPE_WANDER_STEPS", 400));
    const unsigned firstSeed = setting("ESCAPE_WANDER_SEED", 1000);
    for (size_t s = GetParam(); s < saves.size(); s += 4) {
        const unsigned seed = firstSeed + unsigned(s);
        SCOPED_TRACE("from save " + std::to_string(s) + " of the walkthrough, seed " + std::to_string(seed));
        Fresh();
        {
            testing_support::GameStore own(DataPath());
            for (const auto& [key, value] : saves[s]) own.SetInt(key, value);
            ASSERT_TRUE(own.Flush());
        }
        Open();
        turned.clear();
        // The walkthrough's saves come in the story's order: whatever they
        // hold as found or used was taken.
        takesSeen.clear();
        for (const Taken& t : kTakes)
            if (hint_steps::Get(saves[s], t.key) >= 1) takesSeen.insert(t.key);
        std::mt19937 random(seed);
        std::deque<std::string> recent;  // what led to a failure
        auto fail = [&](const std::string& what) {
            std::string trail;
            for (const std::string& r : recent) trail += "\n  " + r;
            ADD_FAILURE() << what << "\nlast actions:" << trail;
        };
        bool failed = false;
        double idle = 0;  // seconds in a row with nothing to tap
        // Once the door is open, and once the ending is reached, the app is
        // ended (closed or killed) within a few steps and played on.
        int endSoon = -1;
        bool doorSeen = false, endingSeen = false;
        bool justStarted = true;       // the bar as a start rebuilt it
        std::set<std::string> tapped;  // since the app started
        for (int step = 0; step < kSteps && !failed; ++step) {
            std::string action;
            const unsigned roll = random() % 100;
            const bool lockShown = LockOnScreen();
            if (Shown("Title") && runtime->CanTap("Title/Continue").ok) {
                // The title leads back into play; a new game is not a wander.
                action = "continue";
                TryTap("Title/Continue");
            } else if (roll < 1 || endSoon == 0) {
                action = "restart";
                Restart();
                turned.clear();
            } else if (roll < 2) {
                action = "kill";
                KillAndReopen();
                turned.clear();
            } else if (roll < 4) {
                action = WalkTo(1 + int(random() % 9));
            } else if (roll < 7) {
                action = "back key";
                runtime->InjectKey(engine::Key::Escape);
                Frames(1);
            } else if (roll < 16 && !lockShown) {
                // Anywhere on the screen, as a careless finger does.
                const engine::Vec2 at{float(random() % 1080), float(random() % 1920)};
                action = "tap at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
                runtime->InjectTap(at);
                Frames(1);
            } else if (roll < (lockShown ? 50 : 16) && !(action = SolveLockOnScreen()).empty()) {
                // done: a lock on screen opened by its answer
            } else {
                std::vector<std::string> paths = Tappable();
                std::erase_if(paths, [](const std::string& p) { return p.starts_with("Title/"); });
                if (paths.empty()) {
                    action = "nothing to tap: wait";
                } else {
                    // Half the time something not yet tapped since the start:
                    // a player looks into what they have not seen.
                    std::vector<std::string> fresh;
                    for (const std::string& p : paths)
                        if (!tapped.contains(p)) fresh.push_back(p);
                    const std::vector<std::string>& from = !fresh.empty() && random() % 2 ? fresh : paths;
                    action = "tap " + from[random() % from.size()];
                    tapped.insert(action.substr(4));
                    TapNoting(action.substr(4));
                }
            }
            // Mostly quick, inside the windows of the game's own delays
            // (0.1 s press feedback, 0.3 s before a lock opens), now and
            // then slower.
            const double wait = random() % 5 == 0 ? 0.4 + 0.1 * (random() % 7) : 0.05 * (1 + random() % 6);
            Seconds(wait);
            idle = action == "nothing to tap: wait" ? idle + wait + 0.05 : 0;
            // The ending's fade takes five seconds; a screen that takes no
            // tap for longer is a dead end.
            if (idle > 8) {
                fail("nothing on the screen can be tapped");
                break;
            }
            NoteTakes(store->Values());
            recent.push_back(std::to_string(step) + ": " + action);
            if (recent.size() > 25) recent.pop_front();
            if (endSoon >= 0) --endSoon;
            if (!doorSeen && store->GetInt("CrossArrowSave") >= 2) {
                doorSeen = true;
                endSoon = int(random() % 4);
            }
            if (!endingSeen && Shown("Ending")) {
                endingSeen = true;
                endSoon = 30 + int(random() % 40);  // past the fade, perhaps back at the title
            }
            if (action == "restart" || action == "kill") {
                justStarted = true;
                tapped.clear();
            }
            if (Shown("Title") || !Shown("Play")) continue;
            // The slot a tap just took to "selected", if it was a slot.
            int selected = 0;
            const int32_t ItemController::*states[] = {&ItemController::intItem1, &ItemController::intItem2,
                                                       &ItemController::intItem3, &ItemController::intItem4};
            for (int n = 1; n <= 4; ++n)
                if (action == "tap Play/UI/ItemBar/Slot" + std::to_string(n) && Bar().*states[n - 1] == 1) selected = n;
            const bool justStartedNow = justStarted;
            std::string problem = BarProblem(selected, justStarted);
            justStarted = false;
            if (problem.empty()) problem = DoorProblem();
            if (problem.empty() && justStartedNow) problem = WorldProblem();
            if (problem.empty() && step % 30 == 29 && !Shown("Ending")) {
                std::string hint;
                problem = HintProblem(&hint);
                recent.push_back("(asked for a hint: " + hint + ")");
            }
            if (!problem.empty()) {
                fail(problem);
                failed = true;
            }
        }
        if (!failed) {
            if (std::string f = FinishProblem(); !f.empty()) fail(f);
        }
    }
}

// At every restart of the walkthrough, played in the story's order, the
// hint is the story's next step, and one that can be done.
TEST_F(WanderTest, AtEveryRestartOfTheWalkthroughTheHintIsTheStorysNextStep)
{
    Fresh();
    Open();
    bool restarted = false;
    int points = 0;
    std::vector<std::string> hints;
    PlayWalkthrough(false, [&] {
        if (restarted && Shown("Play") && !Shown("Title")) {
            restarted = false;
            ++points;
            std::string hint;
            EXPECT_EQ(HintProblem(&hint), "") << "restart point " << points;
            EXPECT_EQ(hint, hint_steps::InStoryOrder(store->Values())) << "restart point " << points;
            hints.push_back(hint);
        }
        if (Shown("Title")) restarted = true;
    });
    EXPECT_GE(points, 20) << "the walkthrough restarts after every stage";
    EXPECT_EQ(hints.back(), hint_steps::kWayOut) << "the last restart comes after the door opened";
}

INSTANTIATE_TEST_SUITE_P(EveryFourthSave, Wander, ::testing::Range<size_t>(0, 4));

}  // namespace
