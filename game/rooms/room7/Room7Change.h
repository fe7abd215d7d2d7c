#pragma once
#include "engine/controller.h"

class BottleController;

// Room 7's views: the wall with the cabinet, the bottle and the drain lever,
// their close-ups, and the cabinet's two locks one level deeper. At start it
// also brings back a bottle broken before the restart.
class Room7Change : public engine::Controller {
public:
    engine::Object* cabinetPanel3 = nullptr;
    engine::Object* bottle = nullptr;
    engine::Object* lever = nullptr;
    engine::Object* top = nullptr;
    engine::Object* bottom = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

private:
    bool flag = false;

public:
    BottleController* bottleController = nullptr;

    void OnClickCabinet();
    void OnClickBottle();
    void OnClickLever();
    void OnClickCabinetTop();
    void OnClickCabinetBottom();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room7Change>& s);

private:
    void GoPanel();
};
