#pragma once
#include "engine/controller.h"

class ItemController;
class SEController;
class SaveController;

// The tree stump in room 2. Tapped with the lighter selected it burns down
// and leaves the blue key on it, also seen on the room's wall; the next tap
// takes the key and spends the lighter. Without the lighter it only rocks.
class WoodController : public engine::Controller {
public:
    engine::Image* kabImage = nullptr;
    engine::Sprite kabFire1;
    engine::Sprite kabFire2;
    engine::Sprite kabFire3;
    engine::Sprite kabFire4;
    engine::Image* room2Image = nullptr;
    engine::Sprite keyOn;
    engine::Sprite keyOff;
    engine::Sprite gotItem;
    engine::Sprite kabNo0;
    engine::Sprite kabNo1;
    engine::Sprite kabNo2;
    engine::Object* backBotton = nullptr;
    engine::Object* clickButton = nullptr;

private:
    bool flag = false;

public:
    ItemController* itemController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void Click();
    void Fire1();
    void Fire2();
    void Fire3();
    void Fire4();
    void NO1();
    void NO2();
    void NO3();
    void Call();

    static void Describe(engine::Schema<WoodController>& s);

private:
    // A burn or a rocking is under way: the stump ignores taps until it
    // ends, so no second sequence runs over the first.
    bool playing = false;
};
