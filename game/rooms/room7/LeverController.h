#pragma once
#include "engine/controller.h"

class BottleController;

// Room 7's drain lever. Pulled down it drains the water of rooms 5, 7 and 8,
// pushed up it lets it back in: it sets those rooms' wall pictures and which
// of room 8's two pool close-ups the pool opens.
class LeverController : public engine::Controller {
public:
    engine::Image* room5Image = nullptr;
    engine::Sprite room5NoWater;
    engine::Image* room7Image = nullptr;
    engine::Sprite room7NoWater;
    engine::Sprite room7NoWater2;
    engine::Sprite room7NoWater3;
    engine::Image* room8Image = nullptr;
    engine::Sprite room8NoWater;
    engine::Sprite room8NoWater2;
    engine::Sprite room8NoWater3;
    engine::Sprite room5Water;
    engine::Sprite room7Water;
    engine::Sprite room7Water2;
    engine::Sprite room7Water3;
    engine::Sprite room8Water;
    engine::Image* leverImage = nullptr;
    engine::Sprite leverUp;
    engine::Sprite leverDown;
    bool leverOnOff = false;
    engine::Object* Pool1 = nullptr;
    engine::Object* Pool2 = nullptr;
    // Cuts made on room 8's fish, kept up to date by CutFish.
    int32_t flagInt = 0;
    BottleController* bottleController = nullptr;

    void Click();

    static void Describe(engine::Schema<LeverController>& s);
};
