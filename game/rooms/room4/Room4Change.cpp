/*
 * Switches room 4 between its wall, the cabinet and window close-ups, and one deeper view behind
 * each. Entering a deeper view sets a flag, and OnClickBack reads the flags to choose where to
 * return. The knife's taken look is restored from the save at start.
 */
#include "rooms/room4/Room4Change.h"

#include "inventory/ItemController.h"
#include "rooms/RoomView.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void Room4Change::OnStart()
{
    window->Hide();
    cabinet->Hide();
    saboten->Hide();
    // Any saved value from 1 up means the knife has been taken, so its pictures are set again.
    if (saveController->flagknifeSave >= 1) GetKnife();
}

void Room4Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room4Change::OnClickCabinet()
{
    room2Panel->Hide();
    cabinet->Show();
    GoPanel();
}

// GoPanel isn't called here: the step is from the cabinet, whose opening already swapped the
// arrows.
void Room4Change::OnClickCardreader()
{
    cardReader->Show();
    cabinet->Hide();
    flag2 = true;
}

void Room4Change::OnClickWindow()
{
    room2Panel->Hide();
    window->Show();
    GoPanel();
}

void Room4Change::OnClickSaboten()
{
    // Without the binoculars selected the tap does nothing, and the window stays up.
    if (!itemController->isBioculars) return;
    window->Hide();
    saboten->Show();
    flag = true;
    itemController->UseItem2();
    sEController->Click2();
}

// Also run by OnStart on a restored game, so it changes only the view and writes no progress.
void Room4Change::GetKnife()
{
    cabinetImage->SetSprite(noKnife);
    room4Image->SetSprite(noKnifeRoom4);
    getKnife->Hide();
}

// Steps back one level per tap. From the card reader, flag2 is true: the first tap clears it and
// shows the cabinet, the second finds both flags false and shows the wall.
void Room4Change::OnClickBack()
{
    if (flag) {
        flag = false;
        saboten->Hide();
        window->Show();
    } else if (flag2) {
        flag2 = false;
        cardReader->Hide();
        cabinet->Show();
    } else {
        room2Panel->Show();
        cabinet->Hide();
        window->Hide();
        saboten->Hide();
        cardReader->Hide();
        leftButton->Show();
        rightButton->Show();
        backButton->Hide();
    }
}

void Room4Change::Describe(engine::Schema<Room4Change>& s)
{
    using C = Room4Change;
    s.field("window", &C::window);
    s.field("cabinet", &C::cabinet);
    s.field("saboten", &C::saboten);
    s.field("cardReader", &C::cardReader);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("cabinetImage", &C::cabinetImage);
    s.field("noKnife", &C::noKnife);
    s.field("getKnife", &C::getKnife);
    s.field("room4Image", &C::room4Image);
    s.field("noKnifeRoom4", &C::noKnifeRoom4);
    s.field("itemController", &C::itemController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.op("OnClickCabinet", &C::OnClickCabinet);
    s.op("OnClickCardreader", &C::OnClickCardreader);
    s.op("OnClickWindow", &C::OnClickWindow);
    s.op("OnClickSaboten", &C::OnClickSaboten);
    s.op("GetKnife", &C::GetKnife);
    s.op("OnClickBack", &C::OnClickBack);
}
