#include "rooms/room9/Room9Change.h"

#include "rooms/RoomView.h"
#include "rooms/room9/CatRoll.h"

void Room9Change::OnStart()
{
    tresureBox->Hide();
    cat->Hide();
}

void Room9Change::GoPanel() { TurnsGiveWayToBack(*leftButton, *rightButton, *backButton); }

void Room9Change::ShowStatues(bool on)
{
    catUI1->SetShown(on);
    catUI2->SetShown(on);
    catUI3->SetShown(on);
    catUI4->SetShown(on);
}

void Room9Change::OnClickTresure()
{
    room2Panel->Hide();
    tresureBox->Show();
    GoPanel();
}

void Room9Change::OnClickCat()
{
    if (flag) {
        ChangeCat();
        return;
    }
    room2Panel->Hide();
    cat->Show();
    GoPanel();
}

// The statue view lies under the wall and the close-ups: hiding them opens
// it. Solved statues still show, turned as the sheet asks, but no longer
// turn (their tap areas are gone).
void Room9Change::ChangeCat()
{
    room2Panel->Hide();
    room1Panel->Hide();
    cat->Hide();
    ShowStatues(true);
    GoPanel();
}

// The statues leave with their view whether solved or not, so that nothing
// of them is left over the wall or the treasure box.
void Room9Change::OnClickBack()
{
    room2Panel->Show();
    tresureBox->Hide();
    cat->Hide();
    ShowStatues(false);
    leftButton->Show();
    rightButton->Show();
    backButton->Hide();
}

void Room9Change::Describe(engine::Schema<Room9Change>& s)
{
    using C = Room9Change;
    s.field("tresureBox", &C::tresureBox);
    s.field("cat", &C::cat);
    s.field("room2Panel", &C::room2Panel);
    s.field("room1Panel", &C::room1Panel);
    s.field("catUI1", &C::catUI1);
    s.field("catUI2", &C::catUI2);
    s.field("catUI3", &C::catUI3);
    s.field("catUI4", &C::catUI4);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("backButton", &C::backButton);
    s.field("flag", &C::flag);
    s.field("catRoll", &C::catRoll);
    s.op("OnClickTresure", &C::OnClickTresure);
    s.op("OnClickCat", &C::OnClickCat);
    s.op("ChangeCat", &C::ChangeCat);
    s.op("OnClickBack", &C::OnClickBack);
}
