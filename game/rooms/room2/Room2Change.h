#pragma once
#include "engine/controller.h"

class WoodController;

// Room 2, the second wall of the first ring: the penguin cabinet and the tree
// stump. Opens the cabinet's close-up (with its side panel and its two lock
// close-ups one level deeper) and the stump's close-up, and steps back out a
// level at a time.
class Room2Change : public engine::Controller {
public:
    engine::Object* cabinetPanel3 = nullptr;
    engine::Object* wood4 = nullptr;
    engine::Object* sidePW = nullptr;
    engine::Object* top = nullptr;
    engine::Object* bottom = nullptr;
    engine::Object* cabinetright = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

private:
    bool flag = false;

public:
    WoodController* woodController = nullptr;

    void OnClickCabinet();
    void OnClickCabinetSide();
    void OnClickWood();
    void OnClickCabinetTop();
    void OnClickCabinetBottom();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room2Change>& s);

private:
    void GoPanel();
};
