#include "rooms/room8/CutFish.h"

#include "inventory/ItemController.h"
#include "rooms/room7/LeverController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"

// A fish cut open before the restart comes back cut open. Room 8's wall is
// left alone: every start has the water in, and the wall with it shows no
// fish; the lever draws the cut fish from the count when it drains.
//
// The earring is what records the fish cut: the knife is saved as used up
// only once room 1's rope is cut too, which may come later.
void CutFish::OnStart()
{
    if (saveController->flagearring1Save < 1 && saveController->flagknifeSave < 3) return;
    fishImage->SetSprite(cutfish2);
    clickButton->Hide();
    leverController->flagInt = 2;
}

// The first cut is not saved: after a restart the fish is whole again and
// the knife back in the bar. The second is: the knife's last use and the
// earring's find are one tap, so one save.
//
// The knife has two uses, the rope and the fish, in either order. While
// room 1's rope is whole (the knife saved as only found) the fish is not
// its last: it stays in the bar for the rope, and the rope's cut uses it up.
// Otherwise it leaves the bar at the first cut; the second needs no item.
void CutFish::CutFisha()
{
    const bool lastUse = saveController->flagknifeSave >= 2;
    if (int1 == 1) {
        if (lastUse) saveController->UseKnife2();
        saveController->GetEarring1();
        fishImage->SetSprite(cutfish2);
        clickButton->Hide();
        room8Image_2->SetSprite(room8_2);
        leverController->flagInt += 1;
        // The rope may have been cut between the two cuts.
        if (lastUse) itemController->UseKnife();
        itemController->GetEarring1();
        sEController->Clear();
    } else if (int1 == 0 && itemController->isKnife) {
        int1 = 1;
        fishImage->SetSprite(cutfish1);
        room8Image_2->SetSprite(room8_1);
        leverController->flagInt += 1;
        if (lastUse)
            itemController->UseKnife();
        else
            itemController->UseItem1();
        sEController->pwClick();
    }
}

// `int1` is the game's state, not a scene setting.
void CutFish::Describe(engine::Schema<CutFish>& s)
{
    using C = CutFish;
    s.field("fishImage", &C::fishImage);
    s.field("cutfish1", &C::cutfish1);
    s.field("cutfish2", &C::cutfish2);
    s.field("room8Image_2", &C::room8Image_2);
    s.field("room8_1", &C::room8_1);
    s.field("room8_2", &C::room8_2);
    s.field("clickButton", &C::clickButton);
    s.field("itemController", &C::itemController);
    s.field("leverController", &C::leverController);
    s.field("sEController", &C::sEController);
    s.field("saveController", &C::saveController);
    s.op("CutFisha", &C::CutFisha);
}
