/*
 * Moves room 7 between its wall, the close-ups of cabinet, bottle and lever, and the cabinet's two
 * locks. The flag is true while a lock is up, one level below the cabinet. CabinetRoom7Controller
 * also calls OnClickBack when a lock opens, to return to the cabinet before offering the item.
 */
#include "rooms/room7/Room7Change.h"

#include "rooms/RoomView.h"
#include "rooms/room7/BottleController.h"

void Room7Change::OnStart()
{
    cabinetPanel3->Hide();
    lever->Hide();
    bottle->Hide();
    top->Hide();
    bottom->Hide();
    // Only a saved hammer state of 2 draws the bottle broken; at 1 it starts whole.
    bottleController->SaveCall();
}

void Room7Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room7Change::OnClickCabinet()
{
    room2Panel->Hide();
    cabinetPanel3->Show();
    GoPanel();
}

void Room7Change::OnClickBottle()
{
    room2Panel->Hide();
    bottle->Show();
    GoPanel();
}

void Room7Change::OnClickLever()
{
    room2Panel->Hide();
    lever->Show();
    GoPanel();
}

void Room7Change::OnClickCabinetTop()
{
    cabinetPanel3->Hide();
    top->Show();
    flag = true;
}

void Room7Change::OnClickCabinetBottom()
{
    cabinetPanel3->Hide();
    bottom->Show();
    flag = true;
}

// Either lock steps back to the cabinet; a close-up steps back to the wall.
void Room7Change::OnClickBack()
{
    // From a lock, the first call clears the flag and stops at the cabinet; a second goes on to
    // the wall. An opening lock relies on that single step: were the flag false, the call would
    // land on the wall, with the item offered out of view.
    if (flag) {
        flag = false;
        top->Hide();
        bottom->Hide();
        cabinetPanel3->Show();
        return;
    }
    room2Panel->Show();
    cabinetPanel3->Hide();
    lever->Hide();
    top->Hide();
    bottom->Hide();
    bottle->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

void Room7Change::Describe(engine::Schema<Room7Change>& s)
{
    using C = Room7Change;
    s.field("cabinetPanel3", &C::cabinetPanel3);
    s.field("bottle", &C::bottle);
    s.field("lever", &C::lever);
    s.field("top", &C::top);
    s.field("bottom", &C::bottom);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("bottleController", &C::bottleController);
    s.op("OnClickCabinet", &C::OnClickCabinet);
    s.op("OnClickBottle", &C::OnClickBottle);
    s.op("OnClickLever", &C::OnClickLever);
    s.op("OnClickCabinetTop", &C::OnClickCabinetTop);
    s.op("OnClickCabinetBottom", &C::OnClickCabinetBottom);
    s.op("OnClickBack", &C::OnClickBack);
}
