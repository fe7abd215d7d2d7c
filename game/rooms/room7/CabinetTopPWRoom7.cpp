#include "rooms/room7/CabinetTopPWRoom7.h"

#include "engine/log.h"
#include "rooms/LockWheels.h"
#include "rooms/room7/CabinetRoom7Controller.h"

namespace {
// One tile row of the lock's grid, the same as the pool's in room 8.
constexpr float kRowPitch = 160;
}  // namespace

// Each fish sits in an anchor of its own at the middle row, so its heights
// are a row above, the anchor itself, and a row below.
void CabinetTopPWRoom7::OnStart()
{
    vector3s = {engine::Vec2{0, -kRowPitch}, engine::Vec2{0, 0}, engine::Vec2{0, kRowPitch}};
}

void CabinetTopPWRoom7::OnFrame()
{
    if (flag) return;
    if (!MatchesTarget({int1, intM1, int2, intM2, int3, intM3, int4, intM4, int5, intM5, int6, intM6}, target)) return;
    engine::log::Info("OK");
    // The compartment opens from the lock's own view: should the player have
    // left it within the delay, the opening waits until they are back.
    Invoke(&CabinetTopPWRoom7::Call, 0.3, &fish1->Owner());
    flag = true;
}

// Up is a step of -1 (towards the top row), down +1; the rows do not wrap,
// so a fish at either end stays where it is.
void CabinetTopPWRoom7::Move(engine::Image* fish, int32_t& height, int32_t step)
{
    const int32_t next = height + step;
    if (next < 0 || next > 2) return;
    height = next;
    fish->Owner().SetLocalPosition(vector3s[size_t(next)]);
}

// A turned fish is mirrored left to right; a half-turn in the screen's plane
// would show it belly up.
void CabinetTopPWRoom7::Turn(engine::Image* fish, int32_t& facing)
{
    facing = facing == 0 ? 1 : 0;
    fish->Owner().SetLocalScale({facing == 1 ? -1.0f : 1.0f, 1.0f});
}

void CabinetTopPWRoom7::Up1() { Move(fish1, int1, -1); }
void CabinetTopPWRoom7::Up2() { Move(fish2, int2, -1); }
void CabinetTopPWRoom7::Up3() { Move(fish3, int3, -1); }
void CabinetTopPWRoom7::Up4() { Move(fish4, int4, -1); }
void CabinetTopPWRoom7::Up5() { Move(fish5, int5, -1); }
void CabinetTopPWRoom7::Up6() { Move(fish6, int6, -1); }
void CabinetTopPWRoom7::Down1() { Move(fish1, int1, 1); }
void CabinetTopPWRoom7::Down2() { Move(fish2, int2, 1); }
void CabinetTopPWRoom7::Down3() { Move(fish3, int3, 1); }
void CabinetTopPWRoom7::Down4() { Move(fish4, int4, 1); }
void CabinetTopPWRoom7::Down5() { Move(fish5, int5, 1); }
void CabinetTopPWRoom7::Down6() { Move(fish6, int6, 1); }
void CabinetTopPWRoom7::Mirror1() { Turn(fish1, intM1); }
void CabinetTopPWRoom7::Mirror2() { Turn(fish2, intM2); }
void CabinetTopPWRoom7::Mirror3() { Turn(fish3, intM3); }
void CabinetTopPWRoom7::Mirror4() { Turn(fish4, intM4); }
void CabinetTopPWRoom7::Mirror5() { Turn(fish5, intM5); }
void CabinetTopPWRoom7::Mirror6() { Turn(fish6, intM6); }

void CabinetTopPWRoom7::Call() { cabinetRoom7Controller->ClearTop(); }

// `vector3s` is built at start, not set by the scene.
void CabinetTopPWRoom7::Describe(engine::Schema<CabinetTopPWRoom7>& s)
{
    using C = CabinetTopPWRoom7;
    s.field("fish1", &C::fish1);
    s.field("fish2", &C::fish2);
    s.field("fish3", &C::fish3);
    s.field("fish4", &C::fish4);
    s.field("fish5", &C::fish5);
    s.field("fish6", &C::fish6);
    s.field("cabinetRoom7Controller", &C::cabinetRoom7Controller);
    // Heights run 0 (top) to 2 (bottom), facings 0 (as drawn) and 1.
    s.field("target", &C::target, engine::ListRule{12, 0, 2});
    s.op("Up1", &C::Up1);
    s.op("Up2", &C::Up2);
    s.op("Up3", &C::Up3);
    s.op("Up4", &C::Up4);
    s.op("Up5", &C::Up5);
    s.op("Up6", &C::Up6);
    s.op("Down1", &C::Down1);
    s.op("Down2", &C::Down2);
    s.op("Down3", &C::Down3);
    s.op("Down4", &C::Down4);
    s.op("Down5", &C::Down5);
    s.op("Down6", &C::Down6);
    s.op("Mirror1", &C::Mirror1);
    s.op("Mirror2", &C::Mirror2);
    s.op("Mirror3", &C::Mirror3);
    s.op("Mirror4", &C::Mirror4);
    s.op("Mirror5", &C::Mirror5);
    s.op("Mirror6", &C::Mirror6);
    s.op("Call", &C::Call);
}
