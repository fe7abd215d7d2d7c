#pragma once
#include "engine/controller.h"

class SaveController;
class CabinetController;

// Room 1, where the game opens: the wall with the exit door, the roped
// cabinet and the binoculars on their peg, and the close-ups of the cabinet,
// the door and the door's lock. Whether the binoculars were taken and the
// rope cut are kept in keys of their own so the wall looks right after a
// restart.
class Room1Change : public engine::Controller {
public:
    engine::Object* cabinetPanel3 = nullptr;
    engine::Object* doorPanel4 = nullptr;
    engine::Object* doorPW = nullptr;
    engine::Object* room1Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;
    engine::Image* roomImage = nullptr;
    engine::Sprite roomDefult;
    engine::Sprite noBio1;
    engine::Sprite noBio2;
    engine::Object* getBio = nullptr;
    int32_t isCut = 0;
    int32_t isGet = 0;
    SaveController* saveController = nullptr;
    CabinetController* cabinetController = nullptr;

    void OnClickCabinet();
    void OnClickDoor();
    void OnClickDoorPW();
    void OnClickBack();
    void GetBio();
    void Reset();

    void OnCreate() override;
    void OnStart() override;

    static void Describe(engine::Schema<Room1Change>& s);

private:
    void GoPanel();
};
