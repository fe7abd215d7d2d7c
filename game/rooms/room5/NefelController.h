#pragma once
#include "engine/controller.h"
#include "shell/ProgressKeys.h"

class ItemController;
class LeverController;
class SEController;
class SaveController;

// The bust on room 5's wall, whose two bare ears each take one of the two
// earrings, in any order. With both hung its plinth's drawer opens on the
// paper hint for room 1's exit door. It keeps the ears' own progress and
// room 5's wall picture true to both the earrings and room 7's drain lever.
class NefelController : public engine::Controller {
public:
    engine::Image* nefelImage = nullptr;
    engine::Sprite nefelLeftOnSprite;
    engine::Sprite nefelRightOnSprite;
    engine::Sprite getSprite;
    engine::Sprite gotSprite;
    engine::Image* leftImage = nullptr;
    engine::Sprite leftOnSprite;
    engine::Object* leftClick = nullptr;
    engine::Image* rightImage = nullptr;
    engine::Sprite rightOnSprite;
    engine::Object* rightClick = nullptr;
    engine::Image* room5Image = nullptr;
    engine::Sprite roomTwo;
    engine::Sprite roomTwoNoWater;
    engine::Object* goLeft = nullptr;
    engine::Object* goRight = nullptr;
    engine::Object* getItemButton = nullptr;
    ItemController* itemController = nullptr;
    LeverController* leverController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;
    // 1 once an earring hangs on that ear; saved as "LeftEar" / "RightEar".
    int32_t intLeft = 0;
    int32_t intRight = 0;

    void CLickLeft();
    void CLickRight();
    void GetItem();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<NefelController>& s);

private:
    void Hang(int32_t& ear, ProgressKey key, engine::Image* earImage, const engine::Sprite& earOn,
              const engine::Sprite& bustOn, engine::Object* earClick);
    void OfferPaper();
    void ShowWall();
    // Each earring on the wall's bust from the moment it hangs, whatever
    // picture of the water the wall shows beneath.
    engine::Object* wallLeftEarring = nullptr;
    engine::Object* wallRightEarring = nullptr;
};
