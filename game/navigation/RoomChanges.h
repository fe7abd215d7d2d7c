#pragma once
#include <span>

#include "engine/controller.h"

// The nine rooms in two rings: rooms 1-4 turn into each other with the first
// ring's arrows, rooms 5-9 with the second ring's. Room 3's door leads into
// room 5; the way out of the second ring leads back to room 3. Positions are
// not saved: every start is in room 1.
class RoomChanges : public engine::Controller {
public:
    engine::Object* room1 = nullptr;
    engine::Object* room2 = nullptr;
    engine::Object* room3 = nullptr;
    engine::Object* room4 = nullptr;
    engine::Object* room5 = nullptr;
    engine::Object* room6 = nullptr;
    engine::Object* room7 = nullptr;
    engine::Object* room8 = nullptr;
    engine::Object* room9 = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* leftButtonK = nullptr;
    engine::Object* rightButtonK = nullptr;

    void OnClickLeft();
    void OnClickRight();
    void ClickLeftK();
    void ClickRightK();
    void OnClickButton();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<RoomChanges>& s);

private:
    int32_t number = 1;
    int32_t numberK = 1;

    void ShowFirst(int n);
    void ShowSecond(int n);
    void MakeReady(std::span<engine::Object* const> views);
};
