#include "rooms/room5/NefelController.h"

#include "engine/store.h"
#include "inventory/ItemController.h"
#include "rooms/room7/LeverController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void NefelController::OnCreate()
{
    const engine::Store& store = engine().Prefs();
    intLeft = ReadKey(store, ProgressKey::LeftEar);
    intRight = ReadKey(store, ProgressKey::RightEar);
}

void NefelController::OnStart()
{
    if (intLeft > 0) {
        leftImage->SetSprite(leftOnSprite);
        nefelImage->SetSprite(nefelLeftOnSprite);
        leftClick->Hide();
    }
    if (intRight > 0) {
        rightImage->SetSprite(rightOnSprite);
        nefelImage->SetSprite(nefelRightOnSprite);
        rightClick->Hide();
    }
    if (intLeft == 1 && intRight == 1) OfferPaper();
    // 3: the exit door was opened by trying before the paper was taken; it
    // still lies on the bust.
    if (saveController->flagcrossPaperSave >= 1 && saveController->flagcrossPaperSave != 3) {
        nefelImage->SetSprite(gotSprite);
        getItemButton->Hide();
        goLeft->Show();
        goRight->Show();
    }
    ShowWall();
}

// The lever sets room 5's wall to its own two pictures, which show the bust
// bare. Checked every frame, before anything is drawn, so whichever of the
// two acted last the wall shows the water and the earrings as they are.
void NefelController::OnFrame() { ShowWall(); }

// Each hung earring is a layer of its own over the wall, so one earring
// shows as soon as it hangs; the wall's own picture takes both once both
// hang (drawn twice then, in the same place).
void NefelController::ShowWall()
{
    if (intLeft > 0) wallLeftEarring->Show();
    if (intRight > 0) wallRightEarring->Show();
    const bool drained = leverController->leverOnOff;
    const engine::Sprite& wall = intLeft == 1 && intRight == 1
                                     ? (drained ? roomTwoNoWater : roomTwo)
                                     : (drained ? leverController->room5NoWater : leverController->room5Water);
    if (!(room5Image->GetSprite() == wall)) room5Image->SetSprite(wall);
}

void NefelController::OfferPaper()
{
    nefelImage->SetSprite(getSprite);
    goLeft->Hide();
    goRight->Hide();
    getItemButton->Show();
}

// The ear's flag and the earring's use are written together and reach the
// disk in the tap's one save: a kill can find both or neither, never an
// earring both hung and still in the bar, or gone from both.
void NefelController::Hang(int32_t& ear, ProgressKey key, engine::Image* earImage, const engine::Sprite& earOn,
                           const engine::Sprite& bustOn, engine::Object* earClick)
{
    if (ear != 0) return;
    const bool first = itemController->isEarring1;
    if (!first && !itemController->isEarring2) return;
    earImage->SetSprite(earOn);
    nefelImage->SetSprite(bustOn);
    earClick->Hide();
    ear = 1;
    engine::Store& store = engine().Prefs();
    WriteKey(store, key, 1);
    if (first) {
        itemController->UseEarring1();
        saveController->UseEarring1();
    } else {
        itemController->UseEarRing2();
        saveController->UseEarring();
    }
    store.Flush();
    sEController->Click2();
    if (intLeft == 1 && intRight == 1) OfferPaper();
    ShowWall();
}

void NefelController::CLickLeft()
{
    Hang(intLeft, ProgressKey::LeftEar, leftImage, leftOnSprite, nefelLeftOnSprite, leftClick);
}

void NefelController::CLickRight()
{
    Hang(intRight, ProgressKey::RightEar, rightImage, rightOnSprite, nefelRightOnSprite, rightClick);
}

void NefelController::GetItem()
{
    nefelImage->SetSprite(gotSprite);
    getItemButton->Hide();
    goLeft->Show();
    goRight->Show();
    itemController->GetCrossPaper();
    saveController->GetCrossPaper();
}

// `intLeft` and `intRight` come from the saved progress, not the scene.
void NefelController::Describe(engine::Schema<NefelController>& s)
{
    using C = NefelController;
    s.field("nefelImage", &C::nefelImage);
    s.field("nefelLeftOnSprite", &C::nefelLeftOnSprite);
    s.field("nefelRightOnSprite", &C::nefelRightOnSprite);
    s.field("getSprite", &C::getSprite);
    s.field("gotSprite", &C::gotSprite);
    s.field("leftImage", &C::leftImage);
    s.field("leftOnSprite", &C::leftOnSprite);
    s.field("leftClick", &C::leftClick);
    s.field("rightImage", &C::rightImage);
    s.field("rightOnSprite", &C::rightOnSprite);
    s.field("rightClick", &C::rightClick);
    s.field("room5Image", &C::room5Image);
    s.field("roomTwo", &C::roomTwo);
    s.field("roomTwoNoWater", &C::roomTwoNoWater);
    s.field("goLeft", &C::goLeft);
    s.field("goRight", &C::goRight);
    s.field("getItemButton", &C::getItemButton);
    s.field("itemController", &C::itemController);
    s.field("leverController", &C::leverController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("wallLeftEarring", &C::wallLeftEarring);
    s.field("wallRightEarring", &C::wallRightEarring);
    s.op("CLickLeft", &C::CLickLeft);
    s.op("CLickRight", &C::CLickRight);
    s.op("GetItem", &C::GetItem);
}
