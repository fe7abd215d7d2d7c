#pragma once
// What each hint asks the player to do, and in which saved states it can be
// done now: the oracle the hint tests hold every hint they read against.
// It is written from the player's side (is the thing the hint names still
// there to do?), not from the hint's milestones, so it can disagree with them.
#include <map>
#include <string>

namespace hint_steps {

using Progress = std::map<std::string, int32_t>;

inline int32_t Get(const Progress& p, const char* key)
{
    auto it = p.find(key);
    return it == p.end() ? 0 : it->second;
}

struct Step {
    const char* text;
    // The milestone as the story's order sets it: the item's saved state
    // reaches the value (exactly, or at least).
    const char* key;
    bool exact;
    int32_t value;
    // The thing the hint names can be done in this state.
    bool (*doable)(const Progress&);
};

inline bool RingOpen(const Progress& p) { return Get(p, "KeyRedSave") == 2 && Get(p, "KeyBlueSave") == 2; }

// The hints in story order, groups 1 to 4.
inline const Step kSteps[] = {
    {"何か切れるものを\n見つけよう", "KnifeSave", false, 1, [](const Progress& p) { return Get(p, "KnifeSave") == 0; }},
    // The knife found, the rope whole: the knife is in the bar until both its
    // uses are done (a save from before that rule has it used up by the fish,
    // and the game hands it back).
    {"ナイフを使って\n棚についたロープを切ろう", "KnifeSave", false, 2,
     [](const Progress& p) { return Get(p, "KnifeSave") >= 1 && Get(p, "IsCut") == 0; }},
    {"遠くを見れるもの\nを見つけよう", "BioSave", false, 1, [](const Progress& p) { return Get(p, "BioSave") == 0; }},
    // The binoculars in hand, the bar lock and its lighter still ahead.
    {"双眼鏡で窓の外\nを見てみよう", "BioSave", true, 2,
     [](const Progress& p) { return Get(p, "BioSave") == 1 && Get(p, "LighterSave") == 0; }},
    {"ネジを外せるもの\nを手に入れよう", "DriverSave", false, 1,
     [](const Progress& p) { return Get(p, "DriverSave") == 0 && Get(p, "IsCut") == 1; }},
    {"ドライバーで棚の横\nにあるネジを外そう", "DriverSave", true, 2,
     [](const Progress& p) { return Get(p, "DriverSave") == 1; }},
    {"棚の中の本の\n絵を参考に\nパスワードを解こう", "EmojiSave", false, 1,
     [](const Progress& p) { return Get(p, "EmojiSave") == 0; }},
    {"切り株を燃やせる\nものを探そう", "LighterSave", false, 1,
     [](const Progress& p) { return Get(p, "LighterSave") == 0; }},
    {"棚横の紙と\nアイテムを参考に\nしてパスワードを解こう", "EmojiSave", false, 2,
     [](const Progress& p) { return Get(p, "KeyRedSave") == 0; }},
    {"ライターで切り株\nを燃やそう", "LighterSave", false, 2,
     [](const Progress& p) { return Get(p, "LighterSave") == 1; }},
    {"青い鍵で\nドアを開けよう", "KeyBlueSave", false, 2, [](const Progress& p) { return Get(p, "KeyBlueSave") == 1; }},
    {"赤い鍵で\nドアを開けよう", "KeyRedSave", false, 2, [](const Progress& p) { return Get(p, "KeyRedSave") == 1; }},
    {"プールの魚の\n高さと向き\nに注目しよう", "HummerSave", false, 1,
     [](const Progress& p) { return RingOpen(p) && Get(p, "HummerSave") == 0; }},
    {"ハンマーで\n割れるもの\nを探そう", "HummerSave", false, 2,
     [](const Progress& p) { return Get(p, "HummerSave") == 1; }},
    // The three-digit lock's compartment still shut.
    {"かけた数に\n左側の数字\nを足してみよう", "AngoSave", false, 2,
     [](const Progress& p) { return RingOpen(p) && Get(p, "MukiHintSave") == 0; }},
    {"ピラミッドの\n段数に注目しよう", "ICcardSave", false, 1,
     [](const Progress& p) { return RingOpen(p) && Get(p, "ICcardSave") == 0; }},
    {"カードリーダー\nを探そう", "ICcardSave", false, 2, [](const Progress& p) { return Get(p, "ICcardSave") == 1; }},
    // The fish still whole (its earring not found), the knife in the bar.
    {"魚を捌こう", "KnifeSave", false, 3,
     [](const Progress& p) {
         const int32_t knife = Get(p, "KnifeSave");
         return RingOpen(p) && Get(p, "Earring1Save") == 0 && (knife == 1 || knife == 2);
     }},
    {"イヤリングを耳\nにつけてあげよう", "Earring1Save", false, 2,
     [](const Progress& p) { return Get(p, "Earring1Save") == 1 || Get(p, "Earring2Save") == 1; }},
    {"イヤリングを耳\nにつけてあげよう", "Earring2Save", false, 2,
     [](const Progress& p) { return Get(p, "Earring1Save") == 1 || Get(p, "Earring2Save") == 1; }},
    // Room 6's locker still shut.
    {"スフィンクス\nの向きを参考にしよう", "SfiSave", false, 1,
     [](const Progress& p) { return RingOpen(p) && Get(p, "CatSave") == 0; }},
    {"猫の銅像を\n台座に置こう", "CatSave", false, 2, [](const Progress& p) { return Get(p, "CatSave") == 1; }},
    // The statues still unsolved: their box still holds the arrow sheet (0,
    // or 3 with the exit door opened by trying before).
    {"猫の向き\nを参考にしよう", "MukiHintSave", false, 2,
     [](const Progress& p) {
         const int32_t arrow = Get(p, "CrossArrowSave");
         return Get(p, "CatSave") == 2 && (arrow == 0 || arrow == 3);
     }},
    // The bust's paper, offered once both earrings hang.
    {"もう一つの\nヒントと合わせて\n考えよう", "CrossPaperSave", false, 1,
     [](const Progress& p) {
         return Get(p, "CrossPaperSave") == 0 && Get(p, "Earring1Save") == 2 && Get(p, "Earring2Save") == 2;
     }},
    {"もう一つの\nヒントと合わせて\n考えよう", "CrossArrowSave", false, 1,
     [](const Progress& p) { return Get(p, "CrossArrowSave") == 0 && Get(p, "CatSave") == 2; }},
    {"矢印に従って\n白と黒\nを順番に押そう", "CrossArrowSave", false, 2,
     [](const Progress& p) { return Get(p, "CrossArrowSave") < 2; }},
};

// With the exit door open only the way out is left.
inline const char* const kWayOut = "開いたドアから\n外へ出よう";
// Each sheet used at the door: 2, or 3 and 4 where the door was opened by
// trying before that sheet was found.
inline bool WayOutDoable(const Progress& p) { return Get(p, "CrossArrowSave") >= 2 && Get(p, "CrossPaperSave") >= 2; }

// The hint a waiting chain gives in a state reached in the story's order:
// the first milestone not reached.
inline std::string InStoryOrder(const Progress& p)
{
    for (const Step& s : kSteps) {
        const int32_t v = Get(p, s.key);
        if (!(s.exact ? v == s.value : v >= s.value)) return s.text;
    }
    return kWayOut;
}

// Empty when the hint names something the player can do in this state.
inline std::string NotDoable(const std::string& hint, const Progress& p)
{
    bool known = false;
    for (const Step& s : kSteps) {
        if (hint != s.text) continue;
        known = true;
        if (s.doable(p)) return {};
    }
    if (hint == kWayOut) {
        known = true;
        if (WayOutDoable(p)) return {};
    }
    std::string state;
    for (const auto& [k, v] : p)
        if (v != 0 && k.ends_with("Save")) state += " " + k + "=" + std::to_string(v);
    return (known ? "the hint \"" : "an unknown hint \"") + hint + "\" names nothing to do with" + state;
}

}  // namespace hint_steps
