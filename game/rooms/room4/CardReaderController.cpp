#include "rooms/room4/CardReaderController.h"

#include "inventory/ItemController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// The opened reader comes back opened, in its picture too: a reader that
// looked shut while it already shows the tablet would tell the player the
// card went nowhere.
void CardReaderController::OnStart()
{
    if (saveController->flagICcardSave != 2) return;
    flagInt = true;
    cardReader->SetSprite(openCabinet);
    wallReaderOpen->Show();
    cabinetReaderOpen->Show();
}

void CardReaderController::Click()
{
    if (flagInt) {
        expandSfi->Show();
        sEController->Click2();
        return;
    }
    if (!itemController->isICcard) return;
    saveController->UseICcard();
    itemController->UseICcard();
    cardReader->SetSprite(openCabinet);
    wallReaderOpen->Show();
    cabinetReaderOpen->Show();
    sEController->OpenDoor();
    flagInt = true;
}

void CardReaderController::Back() { expandSfi->Hide(); }

void CardReaderController::Describe(engine::Schema<CardReaderController>& s)
{
    using C = CardReaderController;
    s.field("cardReader", &C::cardReader);
    s.field("openCabinet", &C::openCabinet);
    s.field("itemController", &C::itemController);
    s.field("expandSfi", &C::expandSfi);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.field("wallReaderOpen", &C::wallReaderOpen);
    s.field("cabinetReaderOpen", &C::cabinetReaderOpen);
    s.op("Click", &C::Click);
    s.op("Back", &C::Back);
}
