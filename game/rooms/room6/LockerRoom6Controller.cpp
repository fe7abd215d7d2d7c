#include "rooms/room6/LockerRoom6Controller.h"

#include "engine/store.h"
#include "inventory/ItemController.h"
#include "rooms/LockWheels.h"
#include "rooms/PictureLock.h"
#include "rooms/room6/Room6Change.h"
#include "shell/ProgressKeys.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void LockerRoom6Controller::OnStart()
{
    sprites = {nefelSprite1, eyeSprite2, falaoSprite3};
    if (saveController->flagcatSturtureSave >= 1) {
        // The statue is out: the locker stands open and empty, and its lock
        // is done with, so a matching frame can never open it again.
        ShowContainerEmptied(*boxImage, gotItem, *goPW, *getItemButton);
        ShowEmptied();
        flag = true;
    }
}

void LockerRoom6Controller::OnFrame()
{
    // The locker opens on its own close-up, one level up from the lock:
    // should the player leave the lock within the delay, the opening waits
    // until they are back at it.
    if (LockJustMatched(flag, {pwind1, pwind2, pwind3, pwind4, pwind5, pwind6}, target))
        Invoke(&LockerRoom6Controller::Call, 0.3, pwG1);
}

void LockerRoom6Controller::Click1() { TurnWheel(*pw1, pwind1, sprites); }
void LockerRoom6Controller::Click2() { TurnWheel(*pw2, pwind2, sprites); }
void LockerRoom6Controller::Click3() { TurnWheel(*pw3, pwind3, sprites); }
void LockerRoom6Controller::Click4() { TurnWheel(*pw4, pwind4, sprites); }
void LockerRoom6Controller::Click5() { TurnWheel(*pw5, pwind5, sprites); }
void LockerRoom6Controller::Click6() { TurnWheel(*pw6, pwind6, sprites); }

// Opening is not saved and touches neither the bar nor the progress: an end
// before the take finds the locker locked again with everything still in
// hand.
void LockerRoom6Controller::Call()
{
    room3Change->OnClickBack();
    ShowContainerOpened(*boxImage, getItem, *goPW, *getItemButton);
    wallLockerOpen->Show();
    sEController->OpenDoor();
}

// The scene binds the item bar's GetCatSatatuer to the same tap, after this.
// The sphinx clue, the hint sheet and the statue are one save.
//
// Only the hint sheet is used up here, and slot 4 is let go only while the
// sheet is what it shows: the IC card shares the slot, and a card still held
// keeps its place behind the statue.
void LockerRoom6Controller::GetItem()
{
    if (saveController->flagsfincsSave < 1) {
        saveController->flagsfincsSave = 1;
        engine::Store& store = engine().Prefs();
        WriteKey(store, ProgressKey::SfiSave, 1);
        store.Flush();
    }
    bool sheetShown = itemController->flagemojiHint;
    // A sheet never found stays to be found: used up here, room 2's top lock
    // would come back open and empty after a restart.
    if (saveController->flagemojiHintSave == 1) saveController->UseEmoji();
    saveController->GetCatStature();
    ShowContainerEmptied(*boxImage, gotItem, *goPW, *getItemButton);
    ShowEmptied();
    if (sheetShown) itemController->UseItem4();
    itemController->UseEmojiHint();
}

void LockerRoom6Controller::ShowEmptied()
{
    ShowLockSpent(*pwImage, openBox, {pwG1, pwG2, pwG3, pwG4, pwG5, pwG6});
    wallLockerOpen->Show();
}

void LockerRoom6Controller::Describe(engine::Schema<LockerRoom6Controller>& s)
{
    using C = LockerRoom6Controller;
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("pw4", &C::pw4);
    s.field("pw5", &C::pw5);
    s.field("pw6", &C::pw6);
    s.field("nefelSprite1", &C::nefelSprite1);
    s.field("eyeSprite2", &C::eyeSprite2);
    s.field("falaoSprite3", &C::falaoSprite3);
    // `sprites` is built from the three above, not set by the scene.
    s.field("boxImage", &C::boxImage);
    s.field("openBox", &C::openBox);
    s.field("getItem", &C::getItem);
    s.field("gotItem", &C::gotItem);
    s.field("pwG1", &C::pwG1);
    s.field("pwG2", &C::pwG2);
    s.field("pwG3", &C::pwG3);
    s.field("pwG4", &C::pwG4);
    s.field("pwG5", &C::pwG5);
    s.field("pwG6", &C::pwG6);
    s.field("goPW", &C::goPW);
    s.field("getItemButton", &C::getItemButton);
    s.field("pwImage", &C::pwImage);
    s.field("room3Change", &C::room3Change);
    s.field("itemController", &C::itemController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("target", &C::target, engine::ListRule{6, 0, 2});
    s.field("wallLockerOpen", &C::wallLockerOpen);
    s.op("Click1", &C::Click1);
    s.op("Click2", &C::Click2);
    s.op("Click3", &C::Click3);
    s.op("Click4", &C::Click4);
    s.op("Click5", &C::Click5);
    s.op("Click6", &C::Click6);
    s.op("Call", &C::Call);
    s.op("GetItem", &C::GetItem);
}
