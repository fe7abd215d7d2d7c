#pragma once
#include "engine/controller.h"

// Room 5's views: the wall with the door back to the first ring, the locker
// and the bust, their close-ups, and one level deeper the locker's lock and
// the bust's two ears. The door close-up holds the way out of the second ring.
class Room5Changes : public engine::Controller {
public:
    engine::Object* locker = nullptr;
    engine::Object* nefel = nullptr;
    engine::Object* steer = nullptr;
    engine::Object* nefelLeft = nullptr;
    engine::Object* nefelRight = nullptr;
    engine::Object* lockerPW = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

private:
    bool flag = false;
    bool flag2 = false;

public:
    void OnClickDoor();
    void OnClickLocker();
    void OnClickNefel();
    void OnClickLockerPW();
    void OnClickLeft();
    void OnClickRight();
    void OnClickBack();
    void GoRoom4();

    void OnStart() override;

    static void Describe(engine::Schema<Room5Changes>& s);

private:
    void GoPanel();
};
