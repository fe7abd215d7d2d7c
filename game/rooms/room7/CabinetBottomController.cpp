#include "rooms/room7/CabinetBottomController.h"

#include "engine/log.h"
#include "rooms/LockWheels.h"
#include "rooms/room7/CabinetRoom7Controller.h"

void CabinetBottomController::OnStart()
{
    texts.clear();
    for (char d = '0'; d <= '9'; ++d) texts.emplace_back(1, d);
}

void CabinetBottomController::OnFrame()
{
    if (flag) return;
    if (!MatchesTarget({int1, int2, int3}, target)) return;
    // The compartment opens from the lock's own view: should the player have
    // left it within the delay, the opening waits until they are back.
    Invoke(&CabinetBottomController::Call, 0.3, &pw1->Owner());
    engine::log::Info("OK");
    flag = true;
}

// A tap shows the digit at the counter, then moves the counter on: it is
// always one ahead of what the dial reads.
void CabinetBottomController::Turn(engine::Text* dial, int32_t& counter)
{
    dial->Set(texts[size_t(counter)]);
    counter = NextPosition(counter, texts.size());
}

void CabinetBottomController::Click1() { Turn(pw1, int1); }
void CabinetBottomController::Click2() { Turn(pw2, int2); }
void CabinetBottomController::Click3() { Turn(pw3, int3); }

void CabinetBottomController::Call() { cabinetRoom7Controller->ClearBottom(); }

// `texts` is built at start, not set by the scene.
void CabinetBottomController::Describe(engine::Schema<CabinetBottomController>& s)
{
    using C = CabinetBottomController;
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("cabinetRoom7Controller", &C::cabinetRoom7Controller);
    s.field("target", &C::target, engine::ListRule{3, 0, 9});
    s.op("Click1", &C::Click1);
    s.op("Click2", &C::Click2);
    s.op("Click3", &C::Click3);
    s.op("Call", &C::Call);
}
