#pragma once
#include "engine/controller.h"

class ItemController;
class LeverController;
class SEController;
class SaveController;

// The big fish on the floor of room 8's drained pool. The knife cuts it
// once; a second tap cuts it open on the first earring, which is the knife's
// last use. The cut count goes to room 7's lever, which draws the fish.
class CutFish : public engine::Controller {
public:
    engine::Image* fishImage = nullptr;
    engine::Sprite cutfish1;
    engine::Sprite cutfish2;
    engine::Image* room8Image_2 = nullptr;
    engine::Sprite room8_1;
    engine::Sprite room8_2;
    engine::Object* clickButton = nullptr;
    ItemController* itemController = nullptr;
    LeverController* leverController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;
    int32_t int1 = 0;

    void CutFisha();

    void OnStart() override;

    static void Describe(engine::Schema<CutFish>& s);
};
