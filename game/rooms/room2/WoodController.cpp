#include "rooms/room2/WoodController.h"

#include "inventory/ItemController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void WoodController::Click()
{
    if (playing) return;
    if (!flag) {
        if (itemController->isLighter)
            Fire1();
        else
            NO1();
        return;
    }
    kabImage->SetSprite(gotItem);
    room2Image->SetSprite(keyOff);
    // One tap, so one save: the lighter is never spent without the key.
    saveController->UseLighter();
    saveController->GetKeyBlue();
    itemController->GetKeyBlue();
    clickButton->Hide();
    sEController->Clear();
}

// The burn's steps wait for the stump's close-up to be on screen, so the key
// never turns up on a stump the player is not looking at.
void WoodController::Fire1()
{
    playing = true;
    itemController->UseItem2();
    backBotton->Hide();
    kabImage->SetSprite(kabFire1);
    Invoke(&WoodController::Fire2, 0.5, &kabImage->Owner());
    sEController->Kab();
}

void WoodController::Fire2()
{
    Invoke(&WoodController::Fire3, 0.5, &kabImage->Owner());
    kabImage->SetSprite(kabFire2);
}

void WoodController::Fire3()
{
    Invoke(&WoodController::Fire4, 0.5, &kabImage->Owner());
    kabImage->SetSprite(kabFire3);
}

void WoodController::Fire4()
{
    flag = true;
    kabImage->SetSprite(kabFire4);
    room2Image->SetSprite(keyOn);
    backBotton->Show();
    playing = false;
}

// The rocking only ends on the stump's resting picture, so it may finish
// while the player is elsewhere: no view to wait for.
void WoodController::NO1()
{
    playing = true;
    kabImage->SetSprite(kabNo1);
    Invoke(&WoodController::NO2, 0.4);
    sEController->Kab();
}

void WoodController::NO2()
{
    kabImage->SetSprite(kabNo2);
    Invoke(&WoodController::NO3, 0.4);
}

void WoodController::NO3()
{
    kabImage->SetSprite(kabNo0);
    playing = false;
}

void WoodController::Call()
{
    if (saveController->flagkeyBlueSave < 1) return;
    kabImage->SetSprite(gotItem);
    room2Image->SetSprite(keyOff);
    clickButton->Hide();
}

void WoodController::Describe(engine::Schema<WoodController>& s)
{
    using C = WoodController;
    s.field("kabImage", &C::kabImage);
    s.field("kabFire1", &C::kabFire1);
    s.field("kabFire2", &C::kabFire2);
    s.field("kabFire3", &C::kabFire3);
    s.field("kabFire4", &C::kabFire4);
    s.field("room2Image", &C::room2Image);
    s.field("keyOn", &C::keyOn);
    s.field("keyOff", &C::keyOff);
    s.field("gotItem", &C::gotItem);
    s.field("kabNo0", &C::kabNo0);
    s.field("kabNo1", &C::kabNo1);
    s.field("kabNo2", &C::kabNo2);
    s.field("backBotton", &C::backBotton);
    s.field("clickButton", &C::clickButton);
    s.field("itemController", &C::itemController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.op("Click", &C::Click);
    s.op("Fire1", &C::Fire1);
    s.op("Fire2", &C::Fire2);
    s.op("Fire3", &C::Fire3);
    s.op("Fire4", &C::Fire4);
    s.op("NO1", &C::NO1);
    s.op("NO2", &C::NO2);
    s.op("NO3", &C::NO3);
    s.op("Call", &C::Call);
}
