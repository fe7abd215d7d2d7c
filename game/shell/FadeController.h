#pragma once
#include "engine/controller.h"

class Room1Change;
class SaveController;

// The end of the game: once the exit door's lock is solved it shows the door
// standing open on room 1's wall; walking through it fades the screen to
// white and brings up the ending texts and the way back to the title.
// Nothing about the escape is saved.
class FadeController : public engine::Controller {
public:
    engine::Image* doorImage = nullptr;
    engine::Sprite openDoor;
    engine::Object* goPW = nullptr;
    engine::Object* goClear = nullptr;
    engine::Object* fadePanel = nullptr;
    engine::Image* fadeImage = nullptr;

private:
    bool fadeFlag = false;
    float fadeFloat = 0.01f;

public:
    float alfa = 0;
    engine::Object* clearText1 = nullptr;
    engine::Object* clearText2 = nullptr;
    engine::Object* goTitle = nullptr;
    engine::Object* menu = nullptr;
    Room1Change* room1Change = nullptr;
    SaveController* saveController = nullptr;  // held; nothing here uses it

    void Call();
    void Escape();

    void OnFrame() override;

    static void Describe(engine::Schema<FadeController>& s);
};
