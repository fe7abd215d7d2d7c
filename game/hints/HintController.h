#pragma once
#include <span>
#include <string>

#include "engine/controller.h"

class SaveController;

// The hint on the menu's hint panel: one short sentence saying what to do
// next. Two chains follow the saved progress, one milestone a frame; the hint
// is the first milestone not yet done in the first hint group still open.
// It reads the progress and writes only the hint's label.
class HintController : public engine::Controller {
public:
    engine::Text* hintText = nullptr;
    int32_t hintGroup1 = 0;
    int32_t hintGroup2 = 0;
    int32_t hintGroup3 = 0;
    int32_t hintGroup4 = 0;
    SaveController* saveController = nullptr;

private:
    std::string hintKnife = "何か切れるものを\n見つけよう";
    std::string cabinetLoapHint = "ナイフを使って\n棚についたロープを切ろう";
    std::string biocularsHint = "遠くを見れるもの\nを見つけよう";
    std::string sabotenHint = "双眼鏡で窓の外\nを見てみよう";
    std::string driverHint = "ネジを外せるもの\nを手に入れよう";
    std::string driverHint2 = "ドライバーで棚の横\nにあるネジを外そう";
    std::string emojiHintHint = "棚の中の本の\n絵を参考に\nパスワードを解こう";
    std::string emojiHintHint2 = "棚横の紙と\nアイテムを参考に\nしてパスワードを解こう";
    std::string lighterHint = "切り株を燃やせる\nものを探そう";
    std::string lighterHint2 = "ライターで切り株\nを燃やそう";
    std::string keyRedHint = "赤い鍵で\nドアを開けよう";
    std::string keyBlueHint = "青い鍵で\nドアを開けよう";
    std::string hummerHint = "プールの魚の\n高さと向き\nに注目しよう";
    std::string hummerHint2 = "ハンマーで\n割れるもの\nを探そう";
    std::string angoHint = "かけた数に\n左側の数字\nを足してみよう";
    std::string ICcardHint = "ピラミッドの\n段数に注目しよう";
    std::string ICcardHint2 = "カードリーダー\nを探そう";
    std::string fishHint = "魚を捌こう";
    std::string earring1Hint2 = "イヤリングを耳\nにつけてあげよう";
    std::string earring2Hint = "イヤリングを耳\nにつけてあげよう";
    std::string sfincsHint = "スフィンクス\nの向きを参考にしよう";
    std::string catSturtureHint = "猫の銅像を\n台座に置こう";
    std::string mukiHintHint = "猫の向き\nを参考にしよう";
    std::string crossPapeHint = "もう一つの\nヒントと合わせて\n考えよう";
    std::string crossArrowHint = "もう一つの\nヒントと合わせて\n考えよう";
    std::string lastPWHint = "矢印に従って\n白と黒\nを順番に押そう";
    // Once the exit door stands open, all that is left is to leave.
    std::string wayOutHint = "開いたドアから\n外へ出よう";

public:
    bool knifeHintFlag = false;
    bool cabinetLoapHintFlag = false;
    bool biocularsHintFlag = false;
    bool sabotenHintFlag = false;
    bool driverHintFlag = false;
    bool driverHint2Flag = false;
    bool emojiHintHintFlag = false;
    bool emojiHintHint2Flag = false;
    bool lighterHintFlag = false;
    bool lighterHint2Flag = false;
    bool keyRedHintFlag = false;
    bool keyBlueHintFlag = false;
    bool hummerHintFlag = false;
    bool hummerHint2Flag = false;
    bool angoHintFlag = false;
    bool ICcardHintFlag = false;
    bool ICcardHint2Flag = false;
    bool fishHintFlag = false;
    bool earring1Hint2Flag = false;
    bool earring2HintFlag = false;
    bool sfincsHintFlag = false;
    bool catSturtureHintFlag = false;
    bool mukiHintHintFlag = false;
    bool crossPapeHintFlag = false;
    bool crossArrowHintFlag = false;
    bool lastPWHintFlag = false;

private:
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    bool flag4 = false;

public:
    void LookHint();
    void Reset();

    void OnFrame() override;

    static void Describe(engine::Schema<HintController>& s);

private:
    // One milestone: reached once the item's saved state meets the value
    // (exactly, or at least); until then its text is the hint. A few can be
    // passed by: once `passedBy` is at least `passedAt`, no play can reach
    // the milestone any more, and it counts as done.
    struct Milestone {
        bool HintController::*flag;
        int32_t SaveController::*item;
        bool exact;
        int32_t value;
        std::string HintController::*text;
        int32_t SaveController::*passedBy = nullptr;
        int32_t passedAt = 0;
    };

    // Group 1 to 4, its milestones in the order the hints are given.
    static std::span<const Milestone> Group(int group);
    bool StepChain(int firstGroup);  // whether the chain moved
    bool Done(const Milestone& m) const;
    int32_t& GroupValue(int group);
    bool& GroupLatch(int group);
};
