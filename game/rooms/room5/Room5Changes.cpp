#include "rooms/room5/Room5Changes.h"

#include "rooms/RoomView.h"

void Room5Changes::OnStart()
{
    locker->Hide();
    nefel->Hide();
    steer->Hide();
    nefelLeft->Hide();
    nefelRight->Hide();
    lockerPW->Hide();
}

void Room5Changes::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room5Changes::OnClickDoor()
{
    room2Panel->Hide();
    steer->Show();
    GoPanel();
}

void Room5Changes::OnClickLocker()
{
    room2Panel->Hide();
    locker->Show();
    GoPanel();
}

void Room5Changes::OnClickNefel()
{
    room2Panel->Hide();
    nefel->Show();
    GoPanel();
}

void Room5Changes::OnClickLockerPW()
{
    locker->Hide();
    lockerPW->Show();
    flag = true;
}

void Room5Changes::OnClickLeft()
{
    nefel->Hide();
    nefelLeft->Show();
    flag2 = true;
}

void Room5Changes::OnClickRight()
{
    nefel->Hide();
    nefelRight->Show();
    flag2 = true;
}

// One level at a time: the lock back to the locker, an ear back to the
// bust, a close-up back to the wall.
void Room5Changes::OnClickBack()
{
    if (flag) {
        flag = false;
        lockerPW->Hide();
        locker->Show();
        return;
    }
    if (flag2) {
        flag2 = false;
        nefelLeft->Hide();
        nefelRight->Hide();
        nefel->Show();
        return;
    }
    room2Panel->Show();
    steer->Hide();
    locker->Hide();
    nefel->Hide();
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

// The way out leaves the wall view to the scene: the door's way-out button
// steps back to the wall first, so the next entry finds room 5 at its wall.
void Room5Changes::GoRoom4()
{
    steer->Hide();
    leftButton->Hide();
    rightButton->Hide();
    backButton->Hide();
}

void Room5Changes::Describe(engine::Schema<Room5Changes>& s)
{
    using C = Room5Changes;
    s.field("locker", &C::locker);
    s.field("nefel", &C::nefel);
    s.field("steer", &C::steer);
    s.field("nefelLeft", &C::nefelLeft);
    s.field("nefelRight", &C::nefelRight);
    s.field("lockerPW", &C::lockerPW);
    s.field("room2Panel", &C::room2Panel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.op("OnClickDoor", &C::OnClickDoor);
    s.op("OnClickLocker", &C::OnClickLocker);
    s.op("OnClickNefel", &C::OnClickNefel);
    s.op("OnClickLockerPW", &C::OnClickLockerPW);
    s.op("OnClickLeft", &C::OnClickLeft);
    s.op("OnClickRight", &C::OnClickRight);
    s.op("OnClickBack", &C::OnClickBack);
    s.op("GoRoom4", &C::GoRoom4);
}
