/*
 * Steps the close-up from tied to closed to open by swapping one picture and showing or hiding the
 * buttons over it. useKnife marks the rope as cut, and driverFlag decides at each opening whether
 * the full or the emptied picture shows. Room1Change shares isCut and isGet with this code, and at
 * start it restores both flags from saved progress, calling GetDriver for the second.
 */
#include "rooms/room1/CabinetController.h"

#include "engine/store.h"
#include "inventory/ItemController.h"
#include "rooms/room1/Room1Change.h"
#include "shell/ProgressKeys.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// The knife stays in the bar for room 8's fish, unless the fish was cut
// first (its earring found): then this is the knife's last use.
void CabinetController::OnClickCabinet()
{
    if (!itemController->isKnife) return;
    // Decided once, before the calls below, so that the saved progress and the bar take the same
    // branch.
    const bool lastUse = saveController->flagearring1Save >= 1;
    sEController->OpenDoor();
    // Set beside the saved key because Room1Change::GetBio picks the wall picture from this field
    // when the binoculars are taken later.
    room1Change->isCut = 1;
    WriteKey(engine().Prefs(), ProgressKey::IsCut, 1);  // flushed by the knife's use just below
    if (lastUse)
        saveController->UseKnife2();
    else
        saveController->UseKnife();
    cabinetImage->SetSprite(noLoap);
    clickButton->Hide();
    openButton->Show();
    useKnife = true;
    if (lastUse)
        itemController->UseKnife();
    else
        itemController->UseItem1();
    if (room1Change->isGet == 1)
        roomImage->SetSprite(roomNo2);
    else if (room1Change->isGet == 0)
        roomImage->SetSprite(roomNo1);
}

void CabinetController::OpenCabinet()
{
    openButton->Hide();
    lookBook->Show();
    if (driverFlag) {
        cabinetImage->SetSprite(noDriver);
        getDriver->Hide();
    } else {
        cabinetImage->SetSprite(openSprite);
        getDriver->Show();
    }
}

void CabinetController::GetDriver()
{
    cabinetImage->SetSprite(noDriver);
    getDriver->Hide();
    driverFlag = true;
}

void CabinetController::LookBook()
{
    book->Show();
    lookBook->Hide();
    getDriver->Hide();
}

void CabinetController::BackBook()
{
    book->Hide();
    lookBook->Show();
    // The screwdriver's button comes back only while it is still inside; once GetDriver has run,
    // driverFlag keeps it hidden.
    if (!driverFlag) getDriver->Show();
}

// Leaving the close-up shows the cabinet closed again (once it can open).
void CabinetController::Back()
{
    // While the rope is whole, openButton must stay hidden: showing it here would let the cabinet
    // open without the knife.
    if (!useKnife) return;
    cabinetImage->SetSprite(noLoap);
    book->Hide();
    openButton->Show();
    lookBook->Hide();
    getDriver->Hide();
}

void CabinetController::Describe(engine::Schema<CabinetController>& s)
{
    using C = CabinetController;
    s.field("cabinetImage", &C::cabinetImage);
    s.field("noLoap", &C::noLoap);
    s.field("clickButton", &C::clickButton);
    s.field("openButton", &C::openButton);
    s.field("openSprite", &C::openSprite);
    s.field("getDriver", &C::getDriver);
    s.field("lookBook", &C::lookBook);
    s.field("noDriver", &C::noDriver);
    s.field("book", &C::book);
    s.field("useKnife", &C::useKnife);
    s.field("roomImage", &C::roomImage);
    s.field("roomNo1", &C::roomNo1);
    s.field("roomNo2", &C::roomNo2);
    s.field("itemController", &C::itemController);
    s.field("room1Change", &C::room1Change);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.op("OnClickCabinet", &C::OnClickCabinet);
    s.op("OpenCabinet", &C::OpenCabinet);
    s.op("GetDriver", &C::GetDriver);
    s.op("LookBook", &C::LookBook);
    s.op("BackBook", &C::BackBook);
    s.op("Back", &C::Back);
}
