#include "navigation/RoomChanges.h"

void RoomChanges::OnStart()
{
    room1->Hide();
    room2->Hide();
    room3->Hide();
    room4->Hide();
    // Play starts in room 1: it and the rooms beside it are made ready
    // while the title is on screen.
    engine::Object* rooms[] = {room1, room2, room3, room4};
    engine().Prepare(*room1);
    PrepareBeside(rooms, 4, 1);
}

// Shows room n of the first ring and hides the other three.
void RoomChanges::ShowFirst(int n)
{
    engine::Object* rooms[] = {room1, room2, room3, room4};
    for (int i = 0; i < 4; ++i) rooms[i]->SetShown(i + 1 == n);
    number = n;
    PrepareBeside(rooms, 4, n);
}

// Shows position n (room n + 4) of the second ring and hides the other four.
void RoomChanges::ShowSecond(int n)
{
    engine::Object* rooms[] = {room5, room6, room7, room8, room9};
    for (int i = 0; i < 5; ++i) rooms[i]->SetShown(i + 1 == n);
    numberK = n;
    PrepareBeside(rooms, 5, n);
}

// The rooms a turn either way leads to from room n of the ring are made
// ready while the player looks at this one: the turn then shows at once.
void RoomChanges::PrepareBeside(engine::Object* const* ring, int count, int n)
{
    engine().Prepare(*ring[n % count]);
    engine().Prepare(*ring[(n + count - 2) % count]);
}

void RoomChanges::OnClickLeft()
{
    if (number < 1 || number > 4) return;
    ShowFirst(number == 1 ? 4 : number - 1);
}

void RoomChanges::OnClickRight()
{
    if (number < 1 || number > 4) return;
    ShowFirst(number == 4 ? 1 : number + 1);
}

void RoomChanges::ClickLeftK()
{
    if (numberK < 1 || numberK > 5) return;
    ShowSecond(numberK == 1 ? 5 : numberK - 1);
}

void RoomChanges::ClickRightK()
{
    if (numberK < 1 || numberK > 5) return;
    ShowSecond(numberK == 5 ? 1 : numberK + 1);
}

void RoomChanges::OnClickButton()
{
    room1->Hide();
    room2->Hide();
    room3->Hide();
    room4->Hide();
    ShowSecond(1);
    leftButton->Hide();
    rightButton->Hide();
    leftButtonK->Show();
    rightButtonK->Show();
}

void RoomChanges::OnClickBack()
{
    engine::Object* rooms[] = {room1, room2, room3, room4, room5, room6, room7, room8, room9};
    for (engine::Object* r : rooms) r->SetShown(r == room3);
    leftButton->Show();
    rightButton->Show();
    leftButtonK->Hide();
    rightButtonK->Hide();
    number = 3;
}

void RoomChanges::Describe(engine::Schema<RoomChanges>& s)
{
    using C = RoomChanges;
    s.field("room1", &C::room1);
    s.field("room2", &C::room2);
    s.field("room3", &C::room3);
    s.field("room4", &C::room4);
    s.field("room5", &C::room5);
    s.field("room6", &C::room6);
    s.field("room7", &C::room7);
    s.field("room8", &C::room8);
    s.field("room9", &C::room9);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("leftButtonK", &C::leftButtonK);
    s.field("rightButtonK", &C::rightButtonK);
    s.op("OnClickLeft", &C::OnClickLeft);
    s.op("OnClickRight", &C::OnClickRight);
    s.op("ClickLeftK", &C::ClickLeftK);
    s.op("ClickRightK", &C::ClickRightK);
    s.op("OnClickButton", &C::OnClickButton);
    s.op("OnClickBack", &C::OnClickBack);
}
