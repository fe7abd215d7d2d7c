/*
 * Runs four picture wheels over one shared sprite table and opens the compartment once their
 * counters equal the scene's target. Each tap hands one wheel's image and counter to TurnWheel,
 * and OnFrame does the comparing. A match ends the checking and, after a short delay, reaches the
 * cabinet's ClearTopPW through Call.
 */
#include "rooms/room2/CabinetTopPWController.h"

#include "engine/log.h"
#include "rooms/LockWheels.h"
#include "rooms/room2/CabinetControllerRoom2.h"

void CabinetTopPWController::OnStart()
{
    // The names count from 1 but the counters from 0: desartSprite1 is 0 and titianSprite7 is 6.
    // Reordering this list changes which pictures open the lock.
    sprites = {desartSprite1, saguradaSprite2, operaSprite3, hinodeSprite4,
               maharuSprite5, kirisutSprite6,  titianSprite7};
}

void CabinetTopPWController::Click1() { TurnWheel(*pw1, pwind1, sprites); }
void CabinetTopPWController::Click2() { TurnWheel(*pw2, pwind2, sprites); }
void CabinetTopPWController::Click3() { TurnWheel(*pw3, pwind3, sprites); }
void CabinetTopPWController::Click4() { TurnWheel(*pw4, pwind4, sprites); }

void CabinetTopPWController::OnFrame()
{
    if (flag) return;
    if (!MatchesTarget({pwind1, pwind2, pwind3, pwind4}, target)) return;
    engine::log::Info("OK");
    // As with the bar lock: the compartment opens only with this lock on
    // screen, never over a view the player has moved on to.
    Invoke(&CabinetTopPWController::Call, 0.3, &pw1->Owner());
    // Without this, each frame of the delay would match again and queue another Call. Call does
    // not look at the wheels, so turning one during the delay does not cancel the opening.
    flag = true;
}

void CabinetTopPWController::Call() { cabinetControllerRoom2->ClearTopPW(); }

// The picture table is built at start from the seven sprites.
void CabinetTopPWController::Describe(engine::Schema<CabinetTopPWController>& s)
{
    using C = CabinetTopPWController;
    s.field("pw1", &C::pw1);
    s.field("pw2", &C::pw2);
    s.field("pw3", &C::pw3);
    s.field("pw4", &C::pw4);
    s.field("desartSprite1", &C::desartSprite1);
    s.field("saguradaSprite2", &C::saguradaSprite2);
    s.field("operaSprite3", &C::operaSprite3);
    s.field("hinodeSprite4", &C::hinodeSprite4);
    s.field("maharuSprite5", &C::maharuSprite5);
    s.field("kirisutSprite6", &C::kirisutSprite6);
    s.field("titianSprite7", &C::titianSprite7);
    s.field("cabinetControllerRoom2", &C::cabinetControllerRoom2);
    s.field("target", &C::target, engine::ListRule{4, 0, 6});
    s.op("Click1", &C::Click1);
    s.op("Click2", &C::Click2);
    s.op("Click3", &C::Click3);
    s.op("Click4", &C::Click4);
    s.op("Call", &C::Call);
}
