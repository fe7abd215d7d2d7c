#pragma once
#include <vector>

#include "engine/controller.h"

class ItemController;
class Room3Change;
class SEController;
class SaveController;

// The wooden box in room 3 and its lock of four picture wheels, read from
// the side paper of room 2's cabinet through the picture hint sheet. Once
// the wheels match, the box opens on the red key; taking the key uses up the
// hint sheet, in the same save.
class WoodBoxPWController : public engine::Controller {
public:
    engine::Image* pw1 = nullptr;
    engine::Image* pw2 = nullptr;
    engine::Image* pw3 = nullptr;
    engine::Image* pw4 = nullptr;

private:
    int32_t pwind1 = 0;
    int32_t pwind2 = 0;
    int32_t pwind3 = 0;
    int32_t pwind4 = 0;

public:
    engine::Sprite nefelSprite1;
    engine::Sprite eyeSprite2;
    engine::Sprite falaoSprite3;
    engine::Sprite desartSprite4;
    engine::Sprite horusuSprite5;
    engine::Sprite warmSprite6;
    engine::Sprite camelSprite7;
    // The seven pictures in wheel order, built at start from the fields above.
    std::vector<engine::Sprite> sprites;

private:
    bool flag = false;

public:
    engine::Image* boxImage = nullptr;
    engine::Sprite openBox;
    engine::Sprite getItem;
    engine::Sprite gotItem;
    engine::Object* pwG1 = nullptr;
    engine::Object* pwG2 = nullptr;
    engine::Object* pwG3 = nullptr;
    engine::Object* pwG4 = nullptr;
    engine::Object* goPW = nullptr;
    engine::Object* getItemButton = nullptr;
    engine::Image* pwImage = nullptr;
    Room3Change* room3Change = nullptr;
    ItemController* itemController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;
    // The lock's target, one counter per wheel; a scene setting that must
    // agree with the side paper and the hint sheet.
    std::vector<int32_t> target;

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void Call();
    void GetItem();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<WoodBoxPWController>& s);

private:
    void ShowEmptied();
    // The box on room 3's wall, shown open from the moment it opens.
    engine::Object* wallBoxOpen = nullptr;
};
