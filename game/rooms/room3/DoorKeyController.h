#pragma once
#include "engine/controller.h"

class ItemController;
class RoomChanges;
class Room3Change;
class SEController;
class SaveController;

// Room 3's door to the second ring, with a red and a blue keyhole. The keys
// go in, in either order, and are used up in the saved progress; with both
// in, the door opens on one tap and leads into room 5 on the next.
class DoorKeyController : public engine::Controller {
public:
    engine::Image* doorImage = nullptr;
    engine::Image* redImage = nullptr;
    engine::Image* blueImage = nullptr;
    engine::Sprite redOn;
    engine::Sprite blueOn;
    engine::Sprite doorRed;
    engine::Sprite doorBlue;
    engine::Sprite doorTwo;
    engine::Sprite doorOpen;
    engine::Object* redButton = nullptr;
    engine::Object* blueBotton = nullptr;
    engine::Object* goBotton = nullptr;
    engine::Object* openButton = nullptr;
    engine::Object* room3BackBotton = nullptr;
    engine::Object* doorPanel = nullptr;
    ItemController* itemController = nullptr;
    RoomChanges* roomChanges = nullptr;
    Room3Change* room3Change = nullptr;

private:
    bool redFlag = false;
    bool blueFlag = false;
    bool openFlag = false;

public:
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void ClickRed();
    void ClickBlue();
    void Open();

    void OnStart() override;

    static void Describe(engine::Schema<DoorKeyController>& s);

private:
    void BothKeysIn();
    // The keys as room 3's wall shows them in the door.
    engine::Object* wallRedKey = nullptr;
    engine::Object* wallBlueKey = nullptr;
};
