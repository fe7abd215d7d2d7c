#include "rooms/room5/Locker5RoomPW.h"

#include "rooms/LockWheels.h"
#include "rooms/PictureLock.h"
#include "rooms/room5/Room5Changes.h"
#include "shell/SaveController.h"

void Locker5RoomPW::OnStart()
{
    sprites = {desartSprite1, saguradaSprite2, operaSprite3, hinodeSprite4, maharuSprite5, kirisutSprite6};
    if (saveController->flagICcardSave >= 1) {
        // The card is out (and perhaps already used in room 4): the locker
        // stands open and empty, as it was left, and its lock is done with.
        lockerImage->SetSprite(gotSprite);
        ShowEmptied();
        flag = true;
    }
}

void Locker5RoomPW::OnFrame()
{
    // The opening steps back from the lock to the locker: should the player
    // leave the lock within the delay, it waits until they are back at it,
    // so the step never lands a level too high.
    if (LockJustMatched(flag, {pwind1, pwind2, pwind3, pwind4}, target)) Invoke(&Locker5RoomPW::Call, 0.3, pw1G);
}

void Locker5RoomPW::Click1() { TurnWheel(*pw1, pwind1, sprites); }
void Locker5RoomPW::Click2() { TurnWheel(*pw2, pwind2, sprites); }
void Locker5RoomPW::Click3() { TurnWheel(*pw3, pwind3, sprites); }
void Locker5RoomPW::Click4() { TurnWheel(*pw4, pwind4, sprites); }

// Opening is not saved: an end before the take finds the locker locked
// again, to be solved once more.
void Locker5RoomPW::Call()
{
    room5Changes->OnClickBack();
    ShowContainerOpened(*lockerImage, getSprite, *goPW, *getButton);
    wallLockerOpen->Show();
}

// The scene binds the item bar's GetICcard to the same tap; the card's
// state is the take's one save.
void Locker5RoomPW::GetItem()
{
    saveController->GetICcard();
    ShowContainerEmptied(*lockerImage, gotSprite, *goPW, *getButton);
    ShowEmptied();
}

void Locker5RoomPW::ShowEmptied()
{
    ShowLockSpent(*pWPanel, openSprite, {pw1G, pw2G, pw3G, pw4G});
    wallLockerOpen->Show();
}

void Locker5RoomPW::Describe(engine::Schema<Locker5RoomPW>& s)
{
    using C = Locker5RoomPW;
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("pw4", &C::pw4);
    s.field("desartSprite1", &C::desartSprite1);
    s.field("saguradaSprite2", &C::saguradaSprite2);
    s.field("operaSprite3", &C::operaSprite3);
    s.field("hinodeSprite4", &C::hinodeSprite4);
    s.field("maharuSprite5", &C::maharuSprite5);
    s.field("kirisutSprite6", &C::kirisutSprite6);
    // `sprites` is built from the six above, not set by the scene.
    s.field("lockerImage", &C::lockerImage);
    s.field("getSprite", &C::getSprite);
    s.field("gotSprite", &C::gotSprite);
    s.field("pWPanel", &C::pWPanel);
    s.field("openSprite", &C::openSprite);
    s.field("goPW", &C::goPW);
    s.field("getButton", &C::getButton);
    s.field("pw1G", &C::pw1G);
    s.field("pw2G", &C::pw2G);
    s.field("pw3G", &C::pw3G);
    s.field("pw4G", &C::pw4G);
    s.field("room5Changes", &C::room5Changes);
    s.field("saveController", &C::saveController);
    s.field("target", &C::target, engine::ListRule{4, 0, 5});
    s.field("wallLockerOpen", &C::wallLockerOpen);
    s.op("Click1", &C::Click1);
    s.op("Click2", &C::Click2);
    s.op("Click3", &C::Click3);
    s.op("Click4", &C::Click4);
    s.op("Call", &C::Call);
    s.op("GetItem", &C::GetItem);
}
