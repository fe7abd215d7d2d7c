#pragma once
#include <vector>

#include "engine/controller.h"

class Room5Changes;
class SaveController;

// The locker in room 5 and its lock of four wheels of world pictures; the
// pyramids in room 6 tell how far to turn each. Once they match, the locker
// opens on the IC card, whose take is saved; the lock's clue stays where it is.
class Locker5RoomPW : public engine::Controller {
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
    engine::Sprite desartSprite1;
    engine::Sprite saguradaSprite2;
    engine::Sprite operaSprite3;
    engine::Sprite hinodeSprite4;
    engine::Sprite maharuSprite5;
    engine::Sprite kirisutSprite6;
    // The six pictures in wheel order, built at start from the fields above.
    std::vector<engine::Sprite> sprites;

private:
    bool flag = false;

public:
    engine::Image* lockerImage = nullptr;
    engine::Sprite getSprite;
    engine::Sprite gotSprite;
    engine::Image* pWPanel = nullptr;
    engine::Sprite openSprite;
    engine::Object* goPW = nullptr;
    engine::Object* getButton = nullptr;
    engine::Object* pw1G = nullptr;
    engine::Object* pw2G = nullptr;
    engine::Object* pw3G = nullptr;
    engine::Object* pw4G = nullptr;
    Room5Changes* room5Changes = nullptr;
    SaveController* saveController = nullptr;
    // The lock's target, one counter per wheel; a scene setting that must
    // agree with the pyramids' tiers.
    std::vector<int32_t> target;

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void Call();
    void GetItem();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<Locker5RoomPW>& s);

private:
    void ShowEmptied();
    // The locker on the room's wall, shown open from the moment it opens.
    engine::Object* wallLockerOpen = nullptr;
};
