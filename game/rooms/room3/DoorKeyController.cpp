/*
 * Puts the two keys into the door, then opens it and leads on to the next room. Each keyhole tap
 * saves its key as used, sets redFlag or blueFlag and updates the pictures; whichever key comes
 * second finds the other's flag set and calls BothKeysIn. OnStart rebuilds the same flags and
 * pictures from the save, so the order of insertion need not be stored. Open then takes two taps,
 * told apart by openFlag.
 */
#include "rooms/room3/DoorKeyController.h"

#include "inventory/ItemController.h"
#include "navigation/RoomChanges.h"
#include "rooms/room3/Room3Change.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void DoorKeyController::OnStart()
{
    if (saveController->flagkeyRedSave == 2) {
        redImage->SetSprite(redOn);
        redFlag = true;
        redButton->Hide();
        wallRedKey->Show();
        doorImage->SetSprite(doorRed);
    }
    if (saveController->flagkeyBlueSave == 2) {
        blueImage->SetSprite(blueOn);
        blueFlag = true;
        blueBotton->Hide();
        wallBlueKey->Show();
        doorImage->SetSprite(doorBlue);
    }
    // This has to follow both blocks: with both keys at 2 the door picture is set to doorRed, then
    // to doorBlue, and only BothKeysIn replaces it with doorTwo. With red at 2 and blue at 1,
    // blueFlag stays false and the door keeps doorRed.
    if (redFlag && blueFlag) BothKeysIn();
}

// The keyholes give way to the open button: the door can be opened now.
void DoorKeyController::BothKeysIn()
{
    doorImage->SetSprite(doorTwo);
    goBotton->Hide();
    openButton->Show();
}

void DoorKeyController::ClickRed()
{
    if (!itemController->isKeyRed) return;
    saveController->UseKeyRed();
    redImage->SetSprite(redOn);
    redFlag = true;
    redButton->Hide();
    wallRedKey->Show();
    itemController->UseKeyRed();
    itemController->UseItem3();
    if (blueFlag) {
        BothKeysIn();
        // Opening the keyholes set flag2 in Room3Change, so this steps back one level, to the door
        // and not to the wall.
        room3Change->OnClickBack();
        sEController->OpenDoor();
    } else {
        doorImage->SetSprite(doorRed);
        sEController->Click2();
    }
}

void DoorKeyController::ClickBlue()
{
    if (!itemController->isKeyBlue) return;
    saveController->UseKeyBlue();
    blueImage->SetSprite(blueOn);
    blueFlag = true;
    blueBotton->Hide();
    wallBlueKey->Show();
    itemController->UseItem2();
    itemController->UseKeyBlue();
    // If blue goes in first, redFlag is still false: the door shows doorBlue and stays shut until
    // ClickRed finds blueFlag set.
    if (redFlag) {
        BothKeysIn();
        room3Change->OnClickBack();
        sEController->OpenDoor();
    } else {
        doorImage->SetSprite(doorBlue);
        sEController->Click2();
    }
}

// The first tap shows the door open; the next one walks through it. Room 3
// is left at its wall (hidden with the room), so that coming back out of the
// second ring finds the wall and not an empty room.
void DoorKeyController::Open()
{
    if (!openFlag) {
        doorImage->SetSprite(doorOpen);
        openFlag = true;
        return;
    }
    roomChanges->OnClickButton();
    // The flag and the picture return to the shut door together, so a player who comes back needs
    // two taps again.
    openFlag = false;
    doorImage->SetSprite(doorTwo);
    room3BackBotton->Hide();
    doorPanel->Hide();
    room3Change->roomPanel->Show();
}

void DoorKeyController::Describe(engine::Schema<DoorKeyController>& s)
{
    using C = DoorKeyController;
    s.field("doorImage", &C::doorImage);
    s.field("redImage", &C::redImage);
    s.field("blueImage", &C::blueImage);
    s.field("redOn", &C::redOn);
    s.field("blueOn", &C::blueOn);
    s.field("doorRed", &C::doorRed);
    s.field("doorBlue", &C::doorBlue);
    s.field("doorTwo", &C::doorTwo);
    s.field("doorOpen", &C::doorOpen);
    s.field("redButton", &C::redButton);
    s.field("blueBotton", &C::blueBotton);
    s.field("goBotton", &C::goBotton);
    s.field("openButton", &C::openButton);
    s.field("room3BackBotton", &C::room3BackBotton);
    s.field("doorPanel", &C::doorPanel);
    s.field("itemController", &C::itemController);
    s.field("roomChanges", &C::roomChanges);
    s.field("room3Change", &C::room3Change);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("wallRedKey", &C::wallRedKey);
    s.field("wallBlueKey", &C::wallBlueKey);
    s.op("ClickRed", &C::ClickRed);
    s.op("ClickBlue", &C::ClickBlue);
    s.op("Open", &C::Open);
}
