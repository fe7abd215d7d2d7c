#include "rooms/room7/CabinetRoom7Controller.h"

#include "rooms/room7/Room7Change.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// Only a take is saved: a compartment opened but not emptied is locked again
// after a restart, and its close-up keeps the scene's shut picture.
void CabinetRoom7Controller::OnStart()
{
    if (saveController->flaghummerSave >= 1) ShowTopOpen();
    if (saveController->flagmukiHintSave >= 1) ShowBottomOpen();
}

void CabinetRoom7Controller::ShowTopOpen()
{
    topImage->SetSprite(openTop);
    topEmptied->Show();
    wallTopOpen->Show();
    for (engine::Object* control : {top1, top2, top3, top4, top5, top6}) control->Hide();
}

void CabinetRoom7Controller::ShowBottomOpen()
{
    bottomImage->SetSprite(openBottom);
    bottomEmptied->Show();
    wallBottomOpen->Show();
    for (engine::Object* dial : {pw1, pw2, pw3}) dial->Hide();
}

// While a compartment offers its item, neither lock can be reached.
void CabinetRoom7Controller::Offer(engine::Object* take)
{
    goTopPW->Hide();
    goBottomPW->Hide();
    take->Show();
    sEController->OpenDoor();
}

void CabinetRoom7Controller::Emptied(engine::Object* take)
{
    cabinetImage->SetSprite(gotSprite);
    goTopPW->Show();
    goBottomPW->Show();
    take->Hide();
}

void CabinetRoom7Controller::ClearTop()
{
    room7Change->OnClickBack();
    cabinetImage->SetSprite(getTopSprite);
    wallTopOpen->Show();
    Offer(getTop);
}

// The scene binds the item bar's GetHummer to the same tap.
void CabinetRoom7Controller::GetTop()
{
    saveController->GetHummer();
    Emptied(getTop);
    ShowTopOpen();
}

// The code sheet is not used up here but when the direction sheet is taken:
// opening is not saved, so a restart before the take finds the lock shut
// again, and its clue must still be in hand to open it.
void CabinetRoom7Controller::ClearBottom()
{
    room7Change->OnClickBack();
    cabinetImage->SetSprite(getBottomSprite);
    wallBottomOpen->Show();
    Offer(getBottom);
}

// The scene binds the item bar's GetCatHint to the same tap. The sheet's use
// and the take are one save. A code sheet never picked up (the code guessed)
// stays on room 6's wall.
void CabinetRoom7Controller::GetBottom()
{
    if (saveController->flagangoSave == 1) saveController->UseAngo();
    saveController->GetMukiHint();
    Emptied(getBottom);
    ShowBottomOpen();
}

void CabinetRoom7Controller::Describe(engine::Schema<CabinetRoom7Controller>& s)
{
    using C = CabinetRoom7Controller;
    s.field("cabinetImage", &C::cabinetImage);
    s.field("getBottomSprite", &C::getBottomSprite);
    s.field("getTopSprite", &C::getTopSprite);
    s.field("gotSprite", &C::gotSprite);
    s.field("goBottomPW", &C::goBottomPW);
    s.field("goTopPW", &C::goTopPW);
    s.field("getBottom", &C::getBottom);
    s.field("getTop", &C::getTop);
    s.field("bottomImage", &C::bottomImage);
    s.field("openBottom", &C::openBottom);
    s.field("topImage", &C::topImage);
    s.field("openTop", &C::openTop);
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("top1", &C::top1);
    s.field("top2", &C::top2);
    s.field("top3", &C::top3);
    s.field("top4", &C::top4);
    s.field("top5", &C::top5);
    s.field("top6", &C::top6);
    s.field("room7Change", &C::room7Change);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("topEmptied", &C::topEmptied);
    s.field("bottomEmptied", &C::bottomEmptied);
    s.field("wallTopOpen", &C::wallTopOpen);
    s.field("wallBottomOpen", &C::wallBottomOpen);
    s.op("ClearTop", &C::ClearTop);
    s.op("GetTop", &C::GetTop);
    s.op("ClearBottom", &C::ClearBottom);
    s.op("GetBottom", &C::GetBottom);
}
