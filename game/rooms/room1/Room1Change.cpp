#include "rooms/room1/Room1Change.h"

#include "engine/store.h"
#include "rooms/RoomView.h"
#include "rooms/room1/CabinetController.h"
#include "shell/ProgressKeys.h"
#include "shell/SaveController.h"

void Room1Change::OnCreate()
{
    isCut = ReadKey(engine().Prefs(), ProgressKey::IsCut);
    isGet = ReadKey(engine().Prefs(), ProgressKey::IsGet);
}

void Room1Change::OnStart()
{
    cabinetPanel3->Hide();
    doorPanel4->Hide();
    doorPW->Hide();
    if (saveController->flagbiocularsSave > 0) GetBio();
    // The rope is cut only if the knife went into it: the knife can be spent
    // on room 8's fish first, and that leaves the rope whole.
    if (isCut == 1) {
        CabinetController& c = *cabinetController;
        c.cabinetImage->SetSprite(c.noLoap);
        c.clickButton->Hide();
        c.openButton->Show();
        c.useKnife = true;
        if (isGet == 1)
            roomImage->SetSprite(c.roomNo2);
        else if (isGet == 0)
            roomImage->SetSprite(c.roomNo1);
    }
    if (saveController->flagdriverSave > 0) {
        // Taking the screwdriver's picture would show the cabinet open and
        // empty while only its closed doors react; it is closed until the
        // player opens it.
        engine::Sprite closed = cabinetController->cabinetImage->GetSprite();
        cabinetController->GetDriver();
        cabinetController->cabinetImage->SetSprite(closed);
    }
}

void Room1Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room1Change::OnClickCabinet()
{
    room1Panel->Hide();
    cabinetPanel3->Show();
    GoPanel();
}

void Room1Change::OnClickDoor()
{
    room1Panel->Hide();
    doorPanel4->Show();
    GoPanel();
}

void Room1Change::OnClickDoorPW()
{
    // Needs no GoPanel: the lock is reached from the door's close-up, where OnClickDoor has
    // already swapped the buttons.
    doorPanel4->Hide();
    doorPW->Show();
}

void Room1Change::OnClickBack()
{
    room1Panel->Show();
    // Hides all three close-ups without asking which is open, so one tap leads from the lock
    // straight to the wall, skipping the door.
    cabinetPanel3->Hide();
    doorPanel4->Hide();
    doorPW->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

// The flush is left to the progress store's own GetBio, bound to the same
// button, which writes right after this.
void Room1Change::GetBio()
{
    isGet = 1;
    WriteKey(engine().Prefs(), ProgressKey::IsGet, 1);
    // Keeps the rope's state in the picture: noBio2 once it is cut, noBio1 while it is still tied.
    if (isCut == 1)
        roomImage->SetSprite(noBio2);
    else if (isCut == 0)
        roomImage->SetSprite(noBio1);
    getBio->Hide();
}

void Room1Change::Reset()
{
    // Resets the fields and the wall only; the stored keys are not written here, and OnCreate
    // reads those keys.
    isCut = 0;
    isGet = 0;
    roomImage->SetSprite(roomDefult);
    getBio->Show();
}

void Room1Change::Describe(engine::Schema<Room1Change>& s)
{
    using C = Room1Change;
    s.field("cabinetPanel3", &C::cabinetPanel3);
    s.field("doorPanel4", &C::doorPanel4);
    s.field("doorPW", &C::doorPW);
    s.field("room1Panel", &C::room1Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("roomImage", &C::roomImage);
    s.field("roomDefult", &C::roomDefult);
    s.field("noBio1", &C::noBio1);
    s.field("noBio2", &C::noBio2);
    s.field("getBio", &C::getBio);
    s.field("isCut", &C::isCut);
    s.field("isGet", &C::isGet);
    s.field("saveController", &C::saveController);
    s.field("cabinetController", &C::cabinetController);
    s.op("OnClickCabinet", &C::OnClickCabinet);
    s.op("OnClickDoor", &C::OnClickDoor);
    s.op("OnClickDoorPW", &C::OnClickDoorPW);
    s.op("OnClickBack", &C::OnClickBack);
    s.op("GetBio", &C::GetBio);
    s.op("Reset", &C::Reset);
}
