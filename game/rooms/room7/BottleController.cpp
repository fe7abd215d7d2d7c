#include "rooms/room7/BottleController.h"

#include "inventory/ItemController.h"
#include "rooms/room7/LeverController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// The crack is not saved: after a restart the bottle is whole again and the
// hammer back in the bar. The break is: the hammer's use and the earring's
// find are one tap, so one save.
void BottleController::Click()
{
    if (breakFlag == 1) {
        saveController->UseHummer();
        ShowBroken();
        itemController->GetEarRing2();
        saveController->GetEarring();
    } else if (breakFlag == 0 && itemController->isHummer) {
        bottleImage->SetSprite(breakSprite1);
        breakFlag = 1;
        itemController->UseHummer();
        sEController->Break();
        room7Image->SetSprite(leverController->leverOnOff ? room7No_1 : room7_1);
    }
}

void BottleController::SaveCall()
{
    if (saveController->flaghummerSave == 2) ShowBroken();
}

void BottleController::ShowBroken()
{
    bottleImage->SetSprite(breakSprite2);
    clickButton->Hide();
    breakFlag = 2;
    room7Image->SetSprite(leverController->leverOnOff ? room7No_2 : room7_2);
}

// `breakFlag` is the game's state, read by the lever, not a scene setting.
void BottleController::Describe(engine::Schema<BottleController>& s)
{
    using C = BottleController;
    s.field("bottleImage", &C::bottleImage);
    s.field("breakSprite1", &C::breakSprite1);
    s.field("breakSprite2", &C::breakSprite2);
    s.field("room7Image", &C::room7Image);
    s.field("room7No_1", &C::room7No_1);
    s.field("room7No_2", &C::room7No_2);
    s.field("room7_1", &C::room7_1);
    s.field("room7_2", &C::room7_2);
    s.field("clickButton", &C::clickButton);
    s.field("itemController", &C::itemController);
    s.field("leverController", &C::leverController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.op("Click", &C::Click);
    s.op("SaveCall", &C::SaveCall);
}
