#pragma once
#include "engine/controller.h"

// Room 3's views: the wall with the wooden box and the two-key door, the
// box's close-up and its picture lock one level deeper, and the door's
// close-up with its two keyholes, paged with a pair of arrows of their own.
class Room3Change : public engine::Controller {
public:
    engine::Object* woodPW = nullptr;
    engine::Object* woodbox = nullptr;
    engine::Object* door = nullptr;
    engine::Object* blue = nullptr;
    engine::Object* red = nullptr;
    engine::Object* roomPanel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;
    engine::Object* leftButtonD = nullptr;
    engine::Object* rightButtonD = nullptr;

private:
    bool flag = false;
    bool flag2 = false;

public:
    void OnClickWoodBox();
    void OnClickWoodPW();
    void OnClickDoor();
    void OnClickBlueRed();
    void OnClickLeft();
    void OnClickRight();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room3Change>& s);

private:
    void GoPanel();
};
