#pragma once
#include "engine/controller.h"

class ItemController;
class Room1Change;
class SEController;
class SaveController;

// Room 1's cabinet close-up. The cabinet is tied shut; the knife, selected,
// cuts the rope (its first use; it stays in the bar) and changes the room's
// wall. Inside lie the screwdriver, to take, and a picture book whose pages
// are the clue of room 2's upper lock.
class CabinetController : public engine::Controller {
public:
    engine::Image* cabinetImage = nullptr;
    engine::Sprite noLoap;
    engine::Object* clickButton = nullptr;
    engine::Object* openButton = nullptr;
    engine::Sprite openSprite;
    engine::Object* getDriver = nullptr;
    engine::Object* lookBook = nullptr;
    engine::Sprite noDriver;
    engine::Object* book = nullptr;

private:
    bool driverFlag = false;

public:
    bool useKnife = false;
    engine::Image* roomImage = nullptr;
    engine::Sprite roomNo1;
    engine::Sprite roomNo2;
    ItemController* itemController = nullptr;
    Room1Change* room1Change = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void OnClickCabinet();
    void OpenCabinet();
    void GetDriver();
    void LookBook();
    void BackBook();
    void Back();

    static void Describe(engine::Schema<CabinetController>& s);
};
