#include "rooms/room2/CabinetControllerRoom2.h"

#include "rooms/room2/Room2Change.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// What was taken comes back as an open, empty lock; a compartment opened but
// not emptied is shut again, since opening a lock is never saved.
void CabinetControllerRoom2::OnStart()
{
    if (saveController->flagemojiHintSave >= 1) ShowTopOpen();
    if (saveController->flaglighterSave >= 1) ShowBottomOpen();
    // The penguin reacts once something has been taken, as it did before the
    // restart.
    if (saveController->flagemojiHintSave >= 1 || saveController->flaglighterSave >= 1) penguin->Show();
}

void CabinetControllerRoom2::ShowBottomOpen()
{
    cabinetPWPanel->SetSprite(openBottom);
    wallBottomOpen->Show();
    cabinetBottomOpen->Show();
    for (engine::Object* bar : {pw1, pw2, pw3, pw4, pw5, pw6, pw7}) bar->Hide();
}

void CabinetControllerRoom2::ShowTopOpen()
{
    topImage->SetSprite(openTop);
    wallTopOpen->Show();
    cabinetTopOpen->Show();
    for (engine::Object* wheel : {top1, top2, top3, top4}) wheel->Hide();
}

void CabinetControllerRoom2::Resting()
{
    cabinetImage->SetSprite(gotImage);
    goBottomPW->Show();
    goTopPW->Show();
    penguin->Show();
}

// While a compartment stands open with its item, or the penguin reacts,
// nothing else on the cabinet answers.
void CabinetControllerRoom2::Busy()
{
    goBottomPW->Hide();
    goTopPW->Hide();
    penguin->Hide();
}

// The binoculars are not used up here but when the lighter is taken: until
// then a restart shuts the compartment again, and the lock's clue must still
// be at hand to open it a second time.
void CabinetControllerRoom2::CallBottom()
{
    room2Change->OnClickBack();
    cabinetImage->SetSprite(getSprite);
    wallBottomOpen->Show();
    Busy();
    getItem->Show();
    sEController->OpenDoor();
}

// Both keys go in this tap's one save: the lighter is never held while the
// binoculars still count as unused, nor the binoculars spent without it.
// Binoculars never picked up (the code guessed) stay on room 1's wall.
void CabinetControllerRoom2::GetItem()
{
    if (saveController->flagbiocularsSave == 1) saveController->UseBio();
    saveController->GetLighter();
    Resting();
    getItem->Hide();
    ShowBottomOpen();
}

void CabinetControllerRoom2::ClearTopPW()
{
    room2Change->OnClickBack();
    cabinetImage->SetSprite(getTopSprite);
    wallTopOpen->Show();
    Busy();
    getTop->Show();
    sEController->OpenDoor();
}

void CabinetControllerRoom2::GetItemTop()
{
    saveController->GetEmoji();
    Resting();
    getTop->Hide();
    ShowTopOpen();
}

void CabinetControllerRoom2::ClickPenguin()
{
    cabinetImage->SetSprite(clickPenguin);
    Busy();
    Invoke(&CabinetControllerRoom2::BackPenguin, 0.1, &cabinetImage->Owner());
}

void CabinetControllerRoom2::BackPenguin() { Resting(); }

void CabinetControllerRoom2::Describe(engine::Schema<CabinetControllerRoom2>& s)
{
    using C = CabinetControllerRoom2;
    s.field("cabinetImage", &C::cabinetImage);
    s.field("getSprite", &C::getSprite);
    s.field("getTopSprite", &C::getTopSprite);
    s.field("gotImage", &C::gotImage);
    s.field("goBottomPW", &C::goBottomPW);
    s.field("goTopPW", &C::goTopPW);
    s.field("getItem", &C::getItem);
    s.field("getTop", &C::getTop);
    s.field("penguin", &C::penguin);
    s.field("cabinetPWPanel", &C::cabinetPWPanel);
    s.field("openBottom", &C::openBottom);
    s.field("topImage", &C::topImage);
    s.field("openTop", &C::openTop);
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("pw4", &C::pw4);
    s.field("pw5", &C::pw5);
    s.field("pw6", &C::pw6);
    s.field("pw7", &C::pw7);
    s.field("top1", &C::top1);
    s.field("top2", &C::top2);
    s.field("top3", &C::top3);
    s.field("top4", &C::top4);
    s.field("clickPenguin", &C::clickPenguin);
    s.field("sEController", &C::sEController);
    s.field("room2Change", &C::room2Change);
    s.field("saveController", &C::saveController);
    s.field("wallTopOpen", &C::wallTopOpen);
    s.field("wallBottomOpen", &C::wallBottomOpen);
    s.field("cabinetTopOpen", &C::cabinetTopOpen);
    s.field("cabinetBottomOpen", &C::cabinetBottomOpen);
    s.op("CallBottom", &C::CallBottom);
    s.op("GetItem", &C::GetItem);
    s.op("ClearTopPW", &C::ClearTopPW);
    s.op("GetItemTop", &C::GetItemTop);
    s.op("ClickPenguin", &C::ClickPenguin);
    s.op("BackPenguin", &C::BackPenguin);
}
