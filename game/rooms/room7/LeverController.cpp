#include "rooms/room7/LeverController.h"

#include "rooms/room7/BottleController.h"

namespace {

// The picture for a count of 0, 1 or 2; any other count leaves the wall as
// it is.
void ByCount(engine::Image* image, int32_t count, const engine::Sprite& none, const engine::Sprite& one,
             const engine::Sprite& two)
{
    switch (count) {
    case 0: image->SetSprite(none); break;
    case 1: image->SetSprite(one); break;
    case 2: image->SetSprite(two); break;
    default: break;
    }
}

}  // namespace

// Room 8's fish shows only with the water out, so draining picks its picture
// from the cuts made so far; with the water in the pool looks the same
// whatever was cut.
void LeverController::Click()
{
    if (leverOnOff) {
        leverImage->SetSprite(leverUp);
        leverOnOff = false;
        room5Image->SetSprite(room5Water);
        room8Image->SetSprite(room8Water);
        Pool1->Show();
        Pool2->Hide();
        ByCount(room7Image, bottleController->breakFlag, room7Water, room7Water2, room7Water3);
    } else {
        leverImage->SetSprite(leverDown);
        leverOnOff = true;
        room5Image->SetSprite(room5NoWater);
        Pool1->Hide();
        Pool2->Show();
        ByCount(room8Image, flagInt, room8NoWater, room8NoWater2, room8NoWater3);
        ByCount(room7Image, bottleController->breakFlag, room7NoWater, room7NoWater2, room7NoWater3);
    }
}

// `leverOnOff` and `flagInt` are the game's state, not scene settings; the
// scene starts the lever up with the water in.
void LeverController::Describe(engine::Schema<LeverController>& s)
{
    using C = LeverController;
    s.field("room5Image", &C::room5Image);
    s.field("room5NoWater", &C::room5NoWater);
    s.field("room7Image", &C::room7Image);
    s.field("room7NoWater", &C::room7NoWater);
    s.field("room7NoWater2", &C::room7NoWater2);
    s.field("room7NoWater3", &C::room7NoWater3);
    s.field("room8Image", &C::room8Image);
    s.field("room8NoWater", &C::room8NoWater);
    s.field("room8NoWater2", &C::room8NoWater2);
    s.field("room8NoWater3", &C::room8NoWater3);
    s.field("room5Water", &C::room5Water);
    s.field("room7Water", &C::room7Water);
    s.field("room7Water2", &C::room7Water2);
    s.field("room7Water3", &C::room7Water3);
    s.field("room8Water", &C::room8Water);
    s.field("leverImage", &C::leverImage);
    s.field("leverUp", &C::leverUp);
    s.field("leverDown", &C::leverDown);
    s.field("Pool1", &C::Pool1);
    s.field("Pool2", &C::Pool2);
    s.field("bottleController", &C::bottleController);
    s.op("Click", &C::Click);
}
