/*
 * Moves room 6 between its wall, two close-ups and the lock by hiding one panel and showing
 * another. Opening a close-up goes through GoPanel, which trades the turn buttons for the back
 * button, and OnClickBack reverses that on reaching the wall. The flag is true while the lock is
 * up and decides how far one step back goes.
 */
#include "rooms/room6/Room6Change.h"

#include "rooms/RoomView.h"
#include "shell/SaveController.h"

void Room6Change::OnStart()
{
    // Any value from 1 up counts as taken, so a sheet already used up does not return to the wall
    // either.
    if (saveController->flagangoSave >= 1) GetAngo();
    locker->Hide();
    pyramid->Hide();
    lockerPW->Hide();
}

void Room6Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room6Change::OnClickLocker()
{
    room2Panel->Hide();
    locker->Show();
    GoPanel();
}

void Room6Change::OnClickPyramid()
{
    room2Panel->Hide();
    pyramid->Show();
    GoPanel();
}

void Room6Change::OnClickLockerPW()
{
    locker->Hide();
    lockerPW->Show();
    // The back button already shows from the locker's close-up, so GoPanel is not called again
    // here.
    flag = true;
}

// The lock steps back to the locker; a close-up steps back to the wall.
void Room6Change::OnClickBack()
{
    if (flag) {
        flag = false;
        lockerPW->Hide();
        locker->Show();
        return;
    }
    room2Panel->Show();
    // Nothing records which close-up was open, so both are hidden.
    locker->Hide();
    pyramid->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

// The wall only: the same tap gives the sheet to the bar and the saved
// progress.
void Room6Change::GetAngo()
{
    getItem->Hide();
    room6Image->SetSprite(noAngo);
}

void Room6Change::Describe(engine::Schema<Room6Change>& s)
{
    using C = Room6Change;
    s.field("locker", &C::locker);
    s.field("pyramid", &C::pyramid);
    s.field("lockerPW", &C::lockerPW);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("room6Image", &C::room6Image);
    s.field("noAngo", &C::noAngo);
    s.field("getItem", &C::getItem);
    s.field("saveController", &C::saveController);
    s.op("OnClickLocker", &C::OnClickLocker);
    s.op("OnClickPyramid", &C::OnClickPyramid);
    s.op("OnClickLockerPW", &C::OnClickLockerPW);
    s.op("OnClickBack", &C::OnClickBack);
    s.op("GetAngo", &C::GetAngo);
}
