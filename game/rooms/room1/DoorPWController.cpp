#include "rooms/room1/DoorPWController.h"

#include "engine/log.h"
#include "inventory/ItemController.h"
#include "shell/FadeController.h"
#include "shell/SaveController.h"

// The opening itself is saved only as the two sheets used up: with both
// used, the door stands open and the way out is offered, as the fader left
// it, and the lock is done with.
void DoorPWController::OnStart()
{
    if (saveController->flagcrossArrowSave < 2 || saveController->flagcrossPaperSave < 2) return;
    flag = true;
    fadeController->doorImage->SetSprite(fadeController->openDoor);
    fadeController->goPW->Hide();
    fadeController->goClear->Show();
}

void DoorPWController::OnFrame()
{
    if (answer != shown) ShowPresses();
    if (flag || answer != target) return;
    engine::log::Info("OK!!!");
    flag = true;
    // Opening the door steps back to room 1's wall: it waits for the lock's
    // panel to be on screen, should the player leave within the delay.
    Invoke(&DoorPWController::Clear, 0.3, pwWhite);
}

// Only a full row tells a wrong sequence, never the press that went wrong:
// the lock must be read from its clues, not tried a press at a time.
void DoorPWController::ShowPresses()
{
    shown = answer;
    const auto& places = presses->Children();
    for (size_t i = 0; i < places.size(); ++i) {
        engine::Image* place = places[i]->image();
        if (!place) continue;
        const char press = i < answer.size() ? answer[i] : ' ';
        place->SetSprite(press == 'W' ? pressWhite : press == 'B' ? pressBlack : pressOff);
    }
    wrongMark->SetShown(answer.size() >= target.size() && answer != target);
}

// The raised face is hidden for a tenth of a second: the pressed face
// beneath shows through.
void DoorPWController::WhiteClick()
{
    answer += "W";
    WhiteBack->Hide();
    Invoke(&DoorPWController::WhiteReturn, 0.1);
}

void DoorPWController::WhiteReturn() { WhiteBack->Show(); }

void DoorPWController::BlackClick()
{
    answer += "B";
    BlackBack->Hide();
    Invoke(&DoorPWController::BlackReturn, 0.1);
}

void DoorPWController::BlackReturn() { BlackBack->Show(); }

void DoorPWController::Reset() { answer.clear(); }

// The sheets leave the bar with their use, as a restart would find it.
void DoorPWController::Clear()
{
    saveController->UseCrossArrow();
    saveController->UseCrossPaper();
    itemController->UseCrossArrow();
    itemController->UseCrossPaper();
    fadeController->Call();
}

void DoorPWController::Describe(engine::Schema<DoorPWController>& s)
{
    using C = DoorPWController;
    s.field("pwBlack", &C::pwBlack);
    s.field("pwWhite", &C::pwWhite);
    s.field("BlackBack", &C::BlackBack);
    s.field("WhiteBack", &C::WhiteBack);
    s.field("answer", &C::answer);
    s.field("fadeController", &C::fadeController);
    s.field("saveController", &C::saveController);
    s.field("itemController", &C::itemController);
    s.field("presses", &C::presses);
    s.field("pressOff", &C::pressOff);
    s.field("pressWhite", &C::pressWhite);
    s.field("pressBlack", &C::pressBlack);
    s.field("wrongMark", &C::wrongMark);
    s.field("target", &C::target, engine::TextRule{11, "WB"});
    s.op("WhiteClick", &C::WhiteClick);
    s.op("WhiteReturn", &C::WhiteReturn);
    s.op("BlackClick", &C::BlackClick);
    s.op("BlackReturn", &C::BlackReturn);
    s.op("Reset", &C::Reset);
    s.op("Clear", &C::Clear);
}
