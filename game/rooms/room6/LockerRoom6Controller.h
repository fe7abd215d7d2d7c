#pragma once
#include <vector>

#include "engine/controller.h"

class ItemController;
class Room6Change;
class SEController;
class SaveController;

// The locker in room 6 and its lock of six wheels, each showing the queen,
// the eye or the pharaoh: the facings of the sphinx tablet behind room 4's
// card reader. Once they match, the locker opens on the cat statue; taking
// it records that the sphinx has served and uses up the picture hint sheet
// should it still be held, all in the take's one save.
class LockerRoom6Controller : public engine::Controller {
public:
    engine::Image* pw1 = nullptr;
    engine::Image* pw2 = nullptr;
    engine::Image* pw3 = nullptr;
    engine::Image* pw4 = nullptr;
    engine::Image* pw5 = nullptr;
    engine::Image* pw6 = nullptr;

private:
    int32_t pwind1 = 0;
    int32_t pwind2 = 0;
    int32_t pwind3 = 0;
    int32_t pwind4 = 0;
    int32_t pwind5 = 0;
    int32_t pwind6 = 0;

public:
    engine::Sprite nefelSprite1;
    engine::Sprite eyeSprite2;
    engine::Sprite falaoSprite3;
    // The three pictures in wheel order, built at start from the fields above.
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
    engine::Object* pwG5 = nullptr;
    engine::Object* pwG6 = nullptr;
    engine::Object* goPW = nullptr;
    engine::Object* getItemButton = nullptr;
    engine::Image* pwImage = nullptr;
    // Room 6's view controller, under the name it has always had.
    Room6Change* room3Change = nullptr;
    ItemController* itemController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;
    // The lock's target, one counter per wheel; a scene setting that must
    // agree with the sphinx tablet.
    std::vector<int32_t> target;

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void Click5();
    void Click6();
    void Call();
    void GetItem();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<LockerRoom6Controller>& s);

private:
    void ShowEmptied();
    // The locker on the room's wall, shown open from the moment it opens.
    engine::Object* wallLockerOpen = nullptr;
};
