#pragma once
#include "engine/controller.h"

// Room 8's views: the wall with the pool, and the pool's close-up, with the
// water in (the fish swimming, the fish lock's clue) or drained (the big fish
// on the floor). Room 7's lever decides which of the two the pool opens.
class Room8Change : public engine::Controller {
public:
    engine::Object* poolInWater = nullptr;
    engine::Object* poolNoWater = nullptr;
    engine::Object* room2Panel = nullptr;
    engine::Object* leftButton = nullptr;
    engine::Object* rightButton = nullptr;
    engine::Object* backButton = nullptr;

    void OnClickPool();
    void NoWater();
    void OnClickBack();

    void OnStart() override;

    static void Describe(engine::Schema<Room8Change>& s);

private:
    void GoPanel();
};
