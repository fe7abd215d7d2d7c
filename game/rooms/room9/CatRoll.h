#pragma once
#include <vector>

#include "engine/controller.h"

class ItemController;
class Room9Change;
class SEController;
class SaveController;

// Room 9's pedestal, its four cat statues and the treasure box. The cat
// statue from room 6 goes on the pedestal; the four statues then turn a
// quarter per tap until they face as the direction sheet shows, and the box
// unlocks on the arrow sheet. Taking the sheet uses up the direction sheet,
// in the same save.
class CatRoll : public engine::Controller {
public:
    engine::Object* cat1 = nullptr;
    engine::Object* cat2 = nullptr;
    engine::Object* cat3 = nullptr;
    engine::Object* cat4 = nullptr;

private:
    int32_t index1 = 0;
    int32_t index2 = 0;
    int32_t index3 = 0;
    int32_t index4 = 0;

public:
    // The statues are solved; read by the room's view controller.
    bool flag = false;
    engine::Image* catImage = nullptr;
    engine::Sprite onCatSprite;
    engine::Image* tresureBoxImage = nullptr;
    engine::Sprite getSprite;
    engine::Sprite gotSprite;
    // The box never fills again once the sheet is out, so nothing shows this
    // stack; the scene still gives it.
    engine::Sprite openSprite;

private:
    // 0 locked, 1 unlocked, 2 open with the sheet inside, 3 open and empty.
    int32_t tresureFlag = 0;

public:
    engine::Image* room9Image = nullptr;
    engine::Sprite room9_1;
    engine::Object* click1Button = nullptr;
    engine::Object* click2Button = nullptr;
    engine::Object* click3Button = nullptr;
    engine::Object* click4Button = nullptr;
    engine::Object* getButton = nullptr;
    engine::Object* BoxPanel = nullptr;
    ItemController* itemController = nullptr;
    Room9Change* room9Change = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;
    // The lock's target, one facing per statue (0 head up, then a quarter
    // clockwise per step); a scene setting that must agree with the
    // direction sheet.
    std::vector<int32_t> target;

    void OnCat();
    void CatRoll1();
    void CatRoll2();
    void CatRoll3();
    void CatRoll4();
    void Clear();
    void Lock1();
    void Lock2();
    void GetItem();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<CatRoll>& s);

private:
    void Turn(engine::Object* statue, int32_t& index);
    void StatuesDone();
    // The box on room 9's wall, its lid up from the first tap on the box.
    engine::Object* wallBoxOpen = nullptr;
    // The box's close-up between the statues' unlock and the lid going up:
    // unlocked, its hasp up, over the shut picture.
    engine::Object* boxUnlocked = nullptr;
};
