/*
 * Swaps room 8's wall for one of the pool's two close-ups and back. Both ways in hide the wall,
 * show their close-up and end in GoPanel, which trades the turn buttons for the back button;
 * OnClickBack undoes all of it.
 */
#include "rooms/room8/Room8Change.h"

#include "rooms/RoomView.h"

void Room8Change::OnStart()
{
    poolInWater->Hide();
    poolNoWater->Hide();
}

void Room8Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room8Change::OnClickPool()
{
    room2Panel->Hide();
    poolInWater->Show();
    GoPanel();
}

void Room8Change::NoWater()
{
    room2Panel->Hide();
    poolNoWater->Show();
    GoPanel();
}

// Hides both close-ups, since nothing here records which one was open.
void Room8Change::OnClickBack()
{
    room2Panel->Show();
    poolInWater->Hide();
    poolNoWater->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

void Room8Change::Describe(engine::Schema<Room8Change>& s)
{
    using C = Room8Change;
    s.field("poolInWater", &C::poolInWater);
    s.field("poolNoWater", &C::poolNoWater);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.op("OnClickPool", &C::OnClickPool);
    s.op("NoWater", &C::NoWater);
    s.op("OnClickBack", &C::OnClickBack);
}
