#pragma once
#include <string>

#include "engine/controller.h"

class FadeController;
class ItemController;
class SaveController;

// The exit door's lock: a white and a black button pressed in the order the
// paper hint and the arrow sheet show together. The presses pile up as
// letters ("W", "B") until the clear control empties them; the first frame
// they equal the target, the door opens (0.3 s later) and the ending begins.
// The opening uses up both clue sheets, so a restart finds the door open.
class DoorPWController : public engine::Controller {
public:
    engine::Object* pwBlack = nullptr;
    engine::Object* pwWhite = nullptr;
    engine::Object* BlackBack = nullptr;
    engine::Object* WhiteBack = nullptr;
    std::string answer;

private:
    bool flag = false;

public:
    FadeController* fadeController = nullptr;
    SaveController* saveController = nullptr;
    ItemController* itemController = nullptr;
    // The press window: a row of one image per press of the target, each
    // showing a press made (white or black) or none yet, and the mark shown
    // once a full row's presses are in without opening the door.
    engine::Object* presses = nullptr;
    engine::Sprite pressOff;
    engine::Sprite pressWhite;
    engine::Sprite pressBlack;
    engine::Object* wrongMark = nullptr;
    // The lock's target, a scene setting that must agree with the clue sheets.
    std::string target;

    void WhiteClick();
    void WhiteReturn();
    void BlackClick();
    void BlackReturn();
    void Reset();
    void Clear();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<DoorPWController>& s);

private:
    void ShowPresses();
    std::string shown;  // the presses the window shows
};
