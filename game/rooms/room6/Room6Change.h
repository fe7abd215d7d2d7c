#pragma once
#include "engine/controller.h"

class SaveController;

// Room 6's views: the wall with the pyramid painting, the code sheet pinned
// beside it and the locker, the pyramid's close-up, and the locker's close-up
// with its wheel lock one level deeper. The code sheet is taken straight off
// the wall and stays gone once the saved progress has it.
class Room6Change : public engine::Controller {
public:
    engine::Object* locker = nullptr;
    engine::Object* pyramid = nullptr;
    engine::Object* lockerPW = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

private:
    bool flag = false;

public:
    engine::Image* room6Image = nullptr;
    engine::Sprite noAngo;
    engine::Object* getItem = nullptr;
    SaveController* saveController = nullptr;

    void OnClickLocker();
    void OnClickPyramid();
    void OnClickLockerPW();
    void OnClickBack();
    void GetAngo();

    void OnStart() override;

    static void Describe(engine::Schema<Room6Change>& s);

private:
    void GoPanel();
};
