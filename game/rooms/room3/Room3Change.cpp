/*
 * Moves between room 3's wall, the wooden box with its lock, and the door with its two keyholes by
 * showing one panel and hiding the last. Opening the box or the door from the wall swaps the turn
 * buttons for the back button; going one level deeper sets flag for the lock or flag2 for the
 * keyholes. OnClickBack uses these to find the level above, and DoorKeyController calls it too
 * when the second key goes in.
 */
#include "rooms/room3/Room3Change.h"

#include "rooms/RoomView.h"

void Room3Change::OnStart()
{
    woodPW->Hide();
    woodbox->Hide();
    door->Hide();
    blue->Hide();
    red->Hide();
}

void Room3Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room3Change::OnClickWoodBox()
{
    roomPanel->Hide();
    woodbox->Show();
    GoPanel();
}

void Room3Change::OnClickWoodPW()
{
    woodbox->Hide();
    woodPW->Show();
    flag = true;
}

void Room3Change::OnClickDoor()
{
    roomPanel->Hide();
    door->Show();
    GoPanel();
}

// The keyholes always open on the blue one, whichever was seen last: the
// way back hides both and their arrows.
void Room3Change::OnClickBlueRed()
{
    door->Hide();
    blue->Show();
    leftButtonD->Show();
    flag2 = true;
}

// Each arrow shows the other keyhole and gives way to the opposite arrow. flag2 stays set, so back
// leads to the door from either keyhole.
void Room3Change::OnClickLeft()
{
    blue->Hide();
    red->Show();
    leftButtonD->Hide();
    rightButtonD->Show();
}

void Room3Change::OnClickRight()
{
    blue->Show();
    red->Hide();
    leftButtonD->Show();
    rightButtonD->Hide();
}

// One level at a time: the lock back to the box, a keyhole back to the
// door, a close-up back to the wall.
void Room3Change::OnClickBack()
{
    // Going from the wall to the door and on to the keyholes sets flag2: the first back clears it
    // and shows the door, the second falls through to the last branch and the wall. Each flag must
    // be cleared as it is used, or the next back would stop at the same level again.
    if (flag) {
        flag = false;
        woodPW->Hide();
        woodbox->Show();
    } else if (flag2) {
        flag2 = false;
        blue->Hide();
        red->Hide();
        door->Show();
        leftButtonD->Hide();
        rightButtonD->Hide();
    } else {
        roomPanel->Show();
        woodbox->Hide();
        woodPW->Hide();
        door->Hide();
        blue->Hide();
        red->Hide();
        leftButton->Show();
        rightButton->Show();
        backButton->Hide();
    }
}

void Room3Change::Describe(engine::Schema<Room3Change>& s)
{
    using C = Room3Change;
    s.field("woodPW", &C::woodPW);
    s.field("woodbox", &C::woodbox);
    s.field("door", &C::door);
    s.field("blue", &C::blue);
    s.field("red", &C::red);
    s.field("roomPanel", &C::roomPanel);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("leftButtonD", &C::leftButtonD);
    s.field("rightButtonD", &C::rightButtonD);
    s.op("OnClickWoodBox", &C::OnClickWoodBox);
    s.op("OnClickWoodPW", &C::OnClickWoodPW);
    s.op("OnClickDoor", &C::OnClickDoor);
    s.op("OnClickBlueRed", &C::OnClickBlueRed);
    s.op("OnClickLeft", &C::OnClickLeft);
    s.op("OnClickRight", &C::OnClickRight);
    s.op("OnClickBack", &C::OnClickBack);
}
