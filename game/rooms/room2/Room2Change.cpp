/*
 * Switches room 2 between its wall, the close-ups and the two locks by showing and hiding panels.
 * A close-up opened from the wall swaps the turn buttons for the back button through GoPanel; a
 * lock opened from the cabinet leaves those buttons alone and sets flag instead. OnClickBack reads
 * flag to choose how far to step back, and CabinetControllerRoom2 also calls it when a lock opens.
 */
#include "rooms/room2/Room2Change.h"

#include "rooms/RoomView.h"
#include "rooms/room2/WoodController.h"

void Room2Change::OnStart()
{
    cabinetPanel3->Hide();
    wood4->Hide();
    sidePW->Hide();
    top->Hide();
    bottom->Hide();
    // WoodController has no OnStart, so this call is what brings back the emptied stump after a
    // restart; it does nothing while flagkeyBlueSave is below 1.
    woodController->Call();
}

void Room2Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room2Change::OnClickCabinet()
{
    room2Panel->Hide();
    cabinetPanel3->Show();
    cabinetright->Show();
    GoPanel();
}

// The side panel opens over the cabinet's close-up, which stays shown under it.
void Room2Change::OnClickCabinetSide()
{
    cabinetright->Hide();
    room2Panel->Hide();
    sidePW->Show();
    GoPanel();
}

void Room2Change::OnClickWood()
{
    room2Panel->Hide();
    wood4->Show();
    GoPanel();
}

void Room2Change::OnClickCabinetTop()
{
    cabinetright->Hide();
    cabinetPanel3->Hide();
    top->Show();
    flag = true;
}

void Room2Change::OnClickCabinetBottom()
{
    cabinetright->Hide();
    cabinetPanel3->Hide();
    bottom->Show();
    flag = true;
}

// From a lock back to the cabinet; from anywhere else straight to the wall.
void Room2Change::OnClickBack()
{
    // From a lock, the first back clears flag and shows the cabinet; the second finds it false and
    // goes on to the wall.
    if (flag) {
        flag = false;
        top->Hide();
        bottom->Hide();
        cabinetPanel3->Show();
        cabinetright->Show();
        return;
    }
    // Nothing records which close-up was open, so all of them are hidden.
    room2Panel->Show();
    cabinetPanel3->Hide();
    wood4->Hide();
    top->Hide();
    bottom->Hide();
    sidePW->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
    cabinetright->Hide();
}

void Room2Change::Describe(engine::Schema<Room2Change>& s)
{
    using C = Room2Change;
    s.field("cabinetPanel3", &C::cabinetPanel3);
    s.field("wood4", &C::wood4);
    s.field("sidePW", &C::sidePW);
    s.field("top", &C::top);
    s.field("bottom", &C::bottom);
    s.field("cabinetright", &C::cabinetright);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("woodController", &C::woodController);
    s.op("OnClickCabinet", &C::OnClickCabinet);
    s.op("OnClickCabinetSide", &C::OnClickCabinetSide);
    s.op("OnClickWood", &C::OnClickWood);
    s.op("OnClickCabinetTop", &C::OnClickCabinetTop);
    s.op("OnClickCabinetBottom", &C::OnClickCabinetBottom);
    s.op("OnClickBack", &C::OnClickBack);
}
