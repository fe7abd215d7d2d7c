#pragma once
#include "engine/controller.h"

class ItemController;
class SEController;
class SaveController;

// The penguin cabinet's side panel, held by four screws. The screwdriver,
// selected, takes them out (its last use: it leaves the bar) and shows the
// paper behind, half of the clue of room 3's wooden box.
class CabinetSideContoller : public engine::Controller {
public:
    engine::Image* sideImage = nullptr;
    engine::Sprite outDriver;
    engine::Object* click = nullptr;
    ItemController* itemController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void Click();

    void OnStart() override;

    static void Describe(engine::Schema<CabinetSideContoller>& s);

private:
    // The side panel on room 2's wall and on the cabinet's close-up, shown
    // off once the screws are out.
    engine::Object* wallSideOpen = nullptr;
    engine::Object* cabinetSideOpen = nullptr;
};
