/*
 * Shows the side panel opened, either on a tap with the screwdriver selected or at start when
 * flagdriverSave is already 2; both paths make the same four picture and layer changes, so a
 * change to one belongs in the other.
 */
#include "rooms/room2/CabinetSideContoller.h"

#include "inventory/ItemController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void CabinetSideContoller::OnStart()
{
    if (saveController->flagdriverSave != 2) return;
    sideImage->SetSprite(outDriver);
    click->Hide();
    wallSideOpen->Show();
    cabinetSideOpen->Show();
}

void CabinetSideContoller::Click()
{
    // Without the screwdriver selected the tap changes nothing, saves nothing and makes no sound.
    if (!itemController->isDriver) return;
    saveController->UseDriver();
    sEController->Clear();
    sideImage->SetSprite(outDriver);
    click->Hide();
    wallSideOpen->Show();
    cabinetSideOpen->Show();
    itemController->UseDriver();
}

void CabinetSideContoller::Describe(engine::Schema<CabinetSideContoller>& s)
{
    using C = CabinetSideContoller;
    s.field("sideImage", &C::sideImage);
    s.field("outDriver", &C::outDriver);
    s.field("click", &C::click);
    s.field("itemController", &C::itemController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("wallSideOpen", &C::wallSideOpen);
    s.field("cabinetSideOpen", &C::cabinetSideOpen);
    s.op("Click", &C::Click);
}
