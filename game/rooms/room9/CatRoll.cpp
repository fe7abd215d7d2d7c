#include "rooms/room9/CatRoll.h"

#include "engine/log.h"
#include "inventory/ItemController.h"
#include "rooms/LockWheels.h"
#include "rooms/room9/Room9Change.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void CatRoll::OnStart()
{
    if (saveController->flagcatSturtureSave == 2) {
        catImage->SetSprite(onCatSprite);
        room9Change->flag = true;
        room9Image->SetSprite(room9_1);
    }
    // 3: the exit door was opened by trying before the sheet was found; the
    // box and the statues are as the player left them.
    if (saveController->flagcrossArrowSave >= 1 && saveController->flagcrossArrowSave != 3) {
        // The sheet is out: the box stands open and empty, and the statues
        // stand as they were solved.
        StatuesDone();
        tresureFlag = 3;
        tresureBoxImage->SetSprite(gotSprite);
        wallBoxOpen->Show();
        engine::Object* statues[] = {cat1, cat2, cat3, cat4};
        int32_t* indices[] = {&index1, &index2, &index3, &index4};
        for (size_t i = 0; i < 4; ++i) {
            *indices[i] = target[i];
            statues[i]->SetLocalRotation(90.0f * float(target[i]));
        }
        flag = true;
    }
}

void CatRoll::OnFrame()
{
    if (flag) return;
    if (!MatchesTarget({index1, index2, index3, index4}, target)) return;
    flag = true;
    engine::log::Info("OK!!!!!!!");
    // The statues' view: should the player step back within the delay, the
    // box unlocks when they next look at the statues.
    Invoke(&CatRoll::Clear, 0.3, cat1);
}

// Only with the statue chosen in the bar.
void CatRoll::OnCat()
{
    if (!itemController->isCatSturture) return;
    saveController->UseCatStature();
    itemController->UseCatSatatuer();
    catImage->SetSprite(onCatSprite);
    room9Change->flag = true;
    room9Image->SetSprite(room9_1);
    room9Change->ChangeCat();
    sEController->Click();
}

// A quarter turn clockwise on screen; four bring the statue back.
void CatRoll::Turn(engine::Object* statue, int32_t& index)
{
    if (index < 0 || index > 3) return;
    statue->Rotate(90.0f);
    index = index == 3 ? 0 : index + 1;
}

void CatRoll::CatRoll1() { Turn(cat1, index1); }
void CatRoll::CatRoll2() { Turn(cat2, index2); }
void CatRoll::CatRoll3() { Turn(cat3, index3); }
void CatRoll::CatRoll4() { Turn(cat4, index4); }

void CatRoll::StatuesDone()
{
    click1Button->Hide();
    click2Button->Hide();
    click3Button->Hide();
    click4Button->Hide();
}

// Solving is not saved, and the direction sheet stays held until the arrow
// sheet is taken: used up here, an end before the take would leave the
// statues to solve again without their clue.
void CatRoll::Clear()
{
    StatuesDone();
    getButton->Show();
    boxUnlocked->Show();
    Invoke(&CatRoll::Lock1, 1.0, cat1);
    tresureFlag = 1;
}

void CatRoll::Lock1()
{
    BoxPanel->Show();
    sEController->OpenDoor();
    Invoke(&CatRoll::Lock2, 2.5, BoxPanel);
}

void CatRoll::Lock2() { BoxPanel->Hide(); }

// The first tap raises the lid on the sheet, the second takes it and leaves
// the box empty for good: the sheet is handed out once.
//
// Statues turned by trying, before the direction sheet was ever found, use
// up nothing: the sheet is still to be found in room 7's lower compartment,
// which shows open only once the sheet has been taken from it.
void CatRoll::GetItem()
{
    switch (tresureFlag) {
    case 1:
        tresureBoxImage->SetSprite(getSprite);
        wallBoxOpen->Show();
        boxUnlocked->Hide();
        tresureFlag = 2;
        break;
    case 2:
        if (saveController->flagmukiHintSave == 1) saveController->UseMukiHint();
        saveController->GetCrossArrow();
        itemController->GetCrossArrow();
        sEController->Clear();
        tresureBoxImage->SetSprite(gotSprite);
        getButton->Hide();
        tresureFlag = 3;
        break;
    default: break;
    }
}

void CatRoll::Describe(engine::Schema<CatRoll>& s)
{
    using C = CatRoll;
    s.field("cat1", &C::cat1);
    s.field("cat2", &C::cat2);
    s.field("cat3", &C::cat3);
    s.field("cat4", &C::cat4);
    s.field("flag", &C::flag);
    s.field("catImage", &C::catImage);
    s.field("onCatSprite", &C::onCatSprite);
    s.field("tresureBoxImage", &C::tresureBoxImage);
    s.field("getSprite", &C::getSprite);
    s.field("gotSprite", &C::gotSprite);
    s.field("openSprite", &C::openSprite);
    s.field("room9Image", &C::room9Image);
    s.field("room9_1", &C::room9_1);
    s.field("click1Button", &C::click1Button);
    s.field("click2Button", &C::click2Button);
    s.field("click3Button", &C::click3Button);
    s.field("click4Button", &C::click4Button);
    s.field("getButton", &C::getButton);
    s.field("BoxPanel", &C::BoxPanel);
    s.field("itemController", &C::itemController);
    s.field("room9Change", &C::room9Change);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("target", &C::target, engine::ListRule{4, 0, 3});
    s.field("wallBoxOpen", &C::wallBoxOpen);
    s.field("boxUnlocked", &C::boxUnlocked);
    s.op("OnCat", &C::OnCat);
    s.op("CatRoll1", &C::CatRoll1);
    s.op("CatRoll2", &C::CatRoll2);
    s.op("CatRoll3", &C::CatRoll3);
    s.op("CatRoll4", &C::CatRoll4);
    s.op("Clear", &C::Clear);
    s.op("Lock1", &C::Lock1);
    s.op("Lock2", &C::Lock2);
    s.op("GetItem", &C::GetItem);
}
