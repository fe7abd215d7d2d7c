#pragma once
#include "engine/controller.h"

class ItemController;
class LeverController;
class SEController;
class SaveController;

// The bottle on its pedestal in room 7, with an earring inside. The hammer
// cracks it; a second tap breaks it and hands out the second earring, which
// uses the hammer up. Room 7's wall shows the bottle's state with the water's.
class BottleController : public engine::Controller {
public:
    engine::Image* bottleImage = nullptr;
    engine::Sprite breakSprite1;
    engine::Sprite breakSprite2;
    engine::Image* room7Image = nullptr;
    engine::Sprite room7No_1;
    engine::Sprite room7No_2;
    engine::Sprite room7_1;
    engine::Sprite room7_2;
    engine::Object* clickButton = nullptr;
    int32_t breakFlag = 0;
    ItemController* itemController = nullptr;
    LeverController* leverController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void Click();
    void SaveCall();

    static void Describe(engine::Schema<BottleController>& s);

private:
    void ShowBroken();
};
