#pragma once
#include "engine/controller.h"

class CatRoll;

// Room 9's views: the wall with the pedestal and the treasure box, the box's
// close-up, the empty pedestal's close-up and, once the cat statue stands on
// the pedestal, the view of the four statues that turn.
class Room9Change : public engine::Controller {
public:
    engine::Object* tresureBox = nullptr;
    engine::Object* cat = nullptr;
    engine::Object* room2Panel = nullptr;
    // Hidden as the statue view opens; the scene points it at one of this
    // room's own close-ups, never at another room's view.
    engine::Object* room1Panel = nullptr;
    engine::Object* catUI1 = nullptr;
    engine::Object* catUI2 = nullptr;
    engine::Object* catUI3 = nullptr;
    engine::Object* catUI4 = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;
    // The statue stands on the pedestal; set by the statues' controller.
    bool flag = false;
    // The statues show and hide with their view whether solved or not, so
    // nothing here needs the statues' own flag; the reference stays for the
    // scene.
    CatRoll* catRoll = nullptr;

    void OnClickTresure();
    void OnClickCat();
    void ChangeCat();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room9Change>& s);

private:
    void GoPanel();
    void ShowStatues(bool on);
};
