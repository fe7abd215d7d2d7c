#include "rooms/room3/WoodBoxPWController.h"

#include "inventory/ItemController.h"
#include "rooms/LockWheels.h"
#include "rooms/PictureLock.h"
#include "rooms/room3/Room3Change.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

void WoodBoxPWController::OnStart()
{
    sprites = {nefelSprite1, eyeSprite2, falaoSprite3, desartSprite4, horusuSprite5, warmSprite6, camelSprite7};
    if (saveController->flagkeyRedSave >= 1) {
        // The key is out: the box stands open and empty, and the lock is done
        // with, so a matching frame can never hand the key out again.
        boxImage->SetSprite(gotItem);
        ShowEmptied();
        flag = true;
    }
}

void WoodBoxPWController::OnFrame()
{
    // The box opens on its own close-up, one level up from the lock: should
    // the player leave the lock within the delay, the opening waits for it.
    if (LockJustMatched(flag, {pwind1, pwind2, pwind3, pwind4}, target)) Invoke(&WoodBoxPWController::Call, 0.3, pwG1);
}

void WoodBoxPWController::Click1() { TurnWheel(*pw1, pwind1, sprites); }
void WoodBoxPWController::Click2() { TurnWheel(*pw2, pwind2, sprites); }
void WoodBoxPWController::Click3() { TurnWheel(*pw3, pwind3, sprites); }
void WoodBoxPWController::Click4() { TurnWheel(*pw4, pwind4, sprites); }

// Opening is not saved. The hint sheet stays held until the key is taken:
// used up here, a restart before the take would find the box locked again
// and its clue gone.
void WoodBoxPWController::Call()
{
    room3Change->OnClickBack();
    ShowContainerOpened(*boxImage, getItem, *goPW, *getItemButton);
    wallBoxOpen->Show();
    sEController->OpenDoor();
}

// The scene binds the item bar's GetKeyRed to the same tap. The sheet's use
// and the key's take are one save: a restart finds either the box locked
// with the sheet in hand, or the key taken.
//
// A box opened by a guess, before the sheet was ever found, uses up nothing:
// the sheet is still to be found in room 2's top compartment, whose lock
// shows open only once the sheet has been taken from it.
void WoodBoxPWController::GetItem()
{
    const bool sheetHeld = saveController->flagemojiHintSave == 1;
    if (sheetHeld) saveController->UseEmoji();
    saveController->GetKeyRed();
    ShowContainerEmptied(*boxImage, gotItem, *goPW, *getItemButton);
    ShowEmptied();
    if (!sheetHeld) return;
    itemController->UseItem4();
    itemController->UseEmojiHint();
}

void WoodBoxPWController::ShowEmptied()
{
    ShowLockSpent(*pwImage, openBox, {pwG1, pwG2, pwG3, pwG4});
    wallBoxOpen->Show();
}

void WoodBoxPWController::Describe(engine::Schema<WoodBoxPWController>& s)
{
    using C = WoodBoxPWController;
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("pw4", &C::pw4);
    s.field("nefelSprite1", &C::nefelSprite1);
    s.field("eyeSprite2", &C::eyeSprite2);
    s.field("falaoSprite3", &C::falaoSprite3);
    s.field("desartSprite4", &C::desartSprite4);
    s.field("horusuSprite5", &C::horusuSprite5);
    s.field("warmSprite6", &C::warmSprite6);
    s.field("camelSprite7", &C::camelSprite7);
    // `sprites` is built from the seven above, not set by the scene.
    s.field("boxImage", &C::boxImage);
    s.field("openBox", &C::openBox);
    s.field("getItem", &C::getItem);
    s.field("gotItem", &C::gotItem);
    s.field("pwG1", &C::pwG1);
    s.field("pwG2", &C::pwG2);
    s.field("pwG3", &C::pwG3);
    s.field("pwG4", &C::pwG4);
    s.field("goPW", &C::goPW);
    s.field("getItemButton", &C::getItemButton);
    s.field("pwImage", &C::pwImage);
    s.field("room3Change", &C::room3Change);
    s.field("itemController", &C::itemController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("target", &C::target, engine::ListRule{4, 0, 6});
    s.field("wallBoxOpen", &C::wallBoxOpen);
    s.op("Click1", &C::Click1);
    s.op("Click2", &C::Click2);
    s.op("Click3", &C::Click3);
    s.op("Click4", &C::Click4);
    s.op("Call", &C::Call);
    s.op("GetItem", &C::GetItem);
}
