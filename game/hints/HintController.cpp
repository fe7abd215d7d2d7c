#include "hints/HintController.h"

#include "shell/SaveController.h"

// The blue key's door comes before the red key's, unlike the fields.
//
// Four milestones can be passed by (docs/puzzles.md has the whole table):
// - looking at the cactus is recorded only as the binoculars' use, which
//   the lighter's take writes if the binoculars are held then; once the
//   lighter is taken (the bar lock guessed), it can no longer be written;
// - the picture sheet's use is written by the wooden box's take if it is
//   held then; a box opened by trying before the sheet was found leaves it
//   for room 6's locker, and the hint about the box, open by then, is done;
// - the code sheet's use is written by the take of the three-digit lock's
//   direction sheet; once the direction sheet was taken, the compartment
//   stands empty (so it does in older saves whose statues, guessed, used
//   the sheet up without its being found);
// - the direction sheet's use is written by the treasure box's take; once
//   the arrow sheet counts as taken, the statues stand solved and the box
//   empty, and once the exit door used it (opened by trying before the
//   statues), the statues are of no more use.
std::span<const HintController::Milestone> HintController::Group(int group)
{
    using H = HintController;
    using S = SaveController;
    static const Milestone kGroup1[] = {
        {&H::knifeHintFlag, &S::flagknifeSave, false, 1, &H::hintKnife},
        {&H::cabinetLoapHintFlag, &S::flagknifeSave, false, 2, &H::cabinetLoapHint},
        {&H::biocularsHintFlag, &S::flagbiocularsSave, false, 1, &H::biocularsHint},
        {&H::sabotenHintFlag, &S::flagbiocularsSave, true, 2, &H::sabotenHint, &S::flaglighterSave, 1},
        {&H::driverHintFlag, &S::flagdriverSave, false, 1, &H::driverHint},
        {&H::driverHint2Flag, &S::flagdriverSave, true, 2, &H::driverHint2},
    };
    static const Milestone kGroup2[] = {
        {&H::emojiHintHintFlag, &S::flagemojiHintSave, false, 1, &H::emojiHintHint},
        {&H::lighterHintFlag, &S::flaglighterSave, false, 1, &H::lighterHint},
        {&H::emojiHintHint2Flag, &S::flagemojiHintSave, false, 2, &H::emojiHintHint2, &S::flagkeyRedSave, 1},
        {&H::lighterHint2Flag, &S::flaglighterSave, false, 2, &H::lighterHint2},
        {&H::keyBlueHintFlag, &S::flagkeyBlueSave, false, 2, &H::keyBlueHint},
        {&H::keyRedHintFlag, &S::flagkeyRedSave, false, 2, &H::keyRedHint},
    };
    static const Milestone kGroup3[] = {
        {&H::hummerHintFlag, &S::flaghummerSave, false, 1, &H::hummerHint},
        {&H::hummerHint2Flag, &S::flaghummerSave, false, 2, &H::hummerHint2},
        {&H::angoHintFlag, &S::flagangoSave, false, 2, &H::angoHint, &S::flagmukiHintSave, 1},
        {&H::ICcardHintFlag, &S::flagICcardSave, false, 1, &H::ICcardHint},
        {&H::ICcardHint2Flag, &S::flagICcardSave, false, 2, &H::ICcardHint2},
        {&H::fishHintFlag, &S::flagknifeSave, false, 3, &H::fishHint},
    };
    static const Milestone kGroup4[] = {
        {&H::earring1Hint2Flag, &S::flagearring1Save, false, 2, &H::earring1Hint2},
        {&H::earring2HintFlag, &S::flagearring2Save, false, 2, &H::earring2Hint},
        {&H::sfincsHintFlag, &S::flagsfincsSave, false, 1, &H::sfincsHint},
        {&H::catSturtureHintFlag, &S::flagcatSturtureSave, false, 2, &H::catSturtureHint},
        {&H::mukiHintHintFlag, &S::flagmukiHintSave, false, 2, &H::mukiHintHint, &S::flagcrossArrowSave, 1},
        {&H::crossPapeHintFlag, &S::flagcrossPaperSave, false, 1, &H::crossPapeHint},
        {&H::crossArrowHintFlag, &S::flagcrossArrowSave, false, 1, &H::crossArrowHint},
        {&H::lastPWHintFlag, &S::flagcrossArrowSave, false, 2, &H::lastPWHint},
    };

    switch (group) {
    case 1: return kGroup1;
    case 2: return kGroup2;
    case 3: return kGroup3;
    default: return kGroup4;
    }
}

bool HintController::Done(const Milestone& m) const
{
    int32_t state = saveController->*m.item;
    if (m.exact ? state == m.value : state >= m.value) return true;
    return m.passedBy && saveController->*m.passedBy >= m.passedAt;
}

int32_t& HintController::GroupValue(int group)
{
    int32_t* values[] = {&hintGroup1, &hintGroup2, &hintGroup3, &hintGroup4};
    return *values[group - 1];
}

bool& HintController::GroupLatch(int group)
{
    bool* latches[] = {&flag1, &flag2, &flag3, &flag4};
    return *latches[group - 1];
}

// Chain A runs groups 1 and 2, chain B groups 3 and 4: each step is a
// milestone, or a group's completion after its last milestone. A chain makes
// at most one step a frame and waits at its first milestone not done, which
// is one the player can still reach: stages done out of the story's order
// are latched when the chain comes to them, and the hint never skips a step
// still to do.
bool HintController::StepChain(int firstGroup)
{
    for (int g = firstGroup; g < firstGroup + 2; ++g) {
        for (const Milestone& m : Group(g)) {
            if (this->*m.flag) continue;
            if (!Done(m)) return false;
            this->*m.flag = true;
            return true;
        }
        if (!GroupLatch(g)) {
            GroupValue(g) = 1;
            GroupLatch(g) = true;
            return true;
        }
    }
    return false;
}

void HintController::OnFrame()
{
    // A chain steps once a frame: while either moved, the next frame must
    // come even on a still screen, or the hints would lag behind the game.
    const bool movedA = StepChain(1);
    const bool movedB = StepChain(3);
    if (movedA || movedB) engine().WantNextFrame();
}

// A group whose milestones are all reached is done even in the frame before
// its chain marks it so. With every group done the exit door is open: the
// hint says to leave through it (the label would otherwise stay empty after
// a restart at the very end).
void HintController::LookHint()
{
    for (int g = 1; g <= 4; ++g) {
        if (GroupValue(g) != 0) continue;
        for (const Milestone& m : Group(g)) {
            if (!(this->*m.flag)) {
                hintText->Set(this->*m.text);
                return;
            }
        }
    }
    hintText->Set(wayOutHint);
}

// The hints start again only with the scene, after a new game's reload.
void HintController::Reset() {}

void HintController::Describe(engine::Schema<HintController>& s)
{
    using C = HintController;
    s.field("hintText", &C::hintText);
    s.field("hintGroup1", &C::hintGroup1);
    s.field("hintGroup2", &C::hintGroup2);
    s.field("hintGroup3", &C::hintGroup3);
    s.field("hintGroup4", &C::hintGroup4);
    s.field("saveController", &C::saveController);
    s.field("knifeHintFlag", &C::knifeHintFlag);
    s.field("cabinetLoapHintFlag", &C::cabinetLoapHintFlag);
    s.field("biocularsHintFlag", &C::biocularsHintFlag);
    s.field("sabotenHintFlag", &C::sabotenHintFlag);
    s.field("driverHintFlag", &C::driverHintFlag);
    s.field("driverHint2Flag", &C::driverHint2Flag);
    s.field("emojiHintHintFlag", &C::emojiHintHintFlag);
    s.field("emojiHintHint2Flag", &C::emojiHintHint2Flag);
    s.field("lighterHintFlag", &C::lighterHintFlag);
    s.field("lighterHint2Flag", &C::lighterHint2Flag);
    s.field("keyRedHintFlag", &C::keyRedHintFlag);
    s.field("keyBlueHintFlag", &C::keyBlueHintFlag);
    s.field("hummerHintFlag", &C::hummerHintFlag);
    s.field("hummerHint2Flag", &C::hummerHint2Flag);
    s.field("angoHintFlag", &C::angoHintFlag);
    s.field("ICcardHintFlag", &C::ICcardHintFlag);
    s.field("ICcardHint2Flag", &C::ICcardHint2Flag);
    s.field("fishHintFlag", &C::fishHintFlag);
    s.field("earring1Hint2Flag", &C::earring1Hint2Flag);
    s.field("earring2HintFlag", &C::earring2HintFlag);
    s.field("sfincsHintFlag", &C::sfincsHintFlag);
    s.field("catSturtureHintFlag", &C::catSturtureHintFlag);
    s.field("mukiHintHintFlag", &C::mukiHintHintFlag);
    s.field("crossPapeHintFlag", &C::crossPapeHintFlag);
    s.field("crossArrowHintFlag", &C::crossArrowHintFlag);
    s.field("lastPWHintFlag", &C::lastPWHintFlag);
    s.op("LookHint", &C::LookHint);
    s.op("Reset", &C::Reset);
}
