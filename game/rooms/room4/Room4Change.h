#pragma once
#include "engine/controller.h"

class ItemController;
class SEController;
class SaveController;

// Room 4: a cabinet holding the knife, with the card reader on it, and a
// window. Through the window, with the binoculars selected, the player sees
// the cactus whose stems are the clue of room 2's bar lock.
class Room4Change : public engine::Controller {
public:
    engine::Object* window = nullptr;
    engine::Object* cabinet = nullptr;
    engine::Object* saboten = nullptr;
    engine::Object* cardReader = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

private:
    bool flag = false;
    bool flag2 = false;

public:
    engine::Image* cabinetImage = nullptr;
    engine::Sprite noKnife;
    engine::Object* getKnife = nullptr;
    engine::Image* room4Image = nullptr;
    engine::Sprite noKnifeRoom4;
    ItemController* itemController = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void OnClickCabinet();
    void OnClickCardreader();
    void OnClickWindow();
    void OnClickSaboten();
    void GetKnife();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room4Change>& s);

private:
    void GoPanel();
};
