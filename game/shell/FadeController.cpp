#include "shell/FadeController.h"

#include "rooms/room1/Room1Change.h"
#include "shell/SaveController.h"

void FadeController::Call()
{
    room1Change->OnClickBack();
    doorImage->SetSprite(openDoor);
    goPW->Hide();
    goClear->Show();
}

// Every walk through the door fades from clear, also after the title and a
// continued game: the ending's texts wait for the white again.
void FadeController::Escape()
{
    alfa = 0;
    fadeImage->SetColor({255, 255, 255, alfa});
    clearText1->Hide();
    clearText2->Hide();
    goTitle->Hide();
    fadePanel->Show();
    menu->Hide();
    fadeFlag = true;
}

// Like the title's fade, counted in frames: 0.01 of opacity a frame, white
// after the 101st frame at 20 frames per second.
void FadeController::OnFrame()
{
    if (!fadeFlag) return;
    alfa += fadeFloat;
    fadeImage->SetColor({255, 255, 255, alfa});
    if (alfa >= 1) {
        alfa = 1;
        clearText1->Show();
        clearText2->Show();
        goTitle->Show();
        fadeFlag = false;
    }
}

void FadeController::Describe(engine::Schema<FadeController>& s)
{
    using C = FadeController;
    s.field("doorImage", &C::doorImage);
    s.field("openDoor", &C::openDoor);
    s.field("goPW", &C::goPW);
    s.field("goClear", &C::goClear);
    s.field("fadePanel", &C::fadePanel);
    s.field("fadeImage", &C::fadeImage);
    s.field("alfa", &C::alfa);
    s.field("clearText1", &C::clearText1);
    s.field("clearText2", &C::clearText2);
    s.field("goTitle", &C::goTitle);
    s.field("menu", &C::menu);
    s.field("room1Change", &C::room1Change);
    s.field("saveController", &C::saveController);
    s.op("Call", &C::Call);
    s.op("Escape", &C::Escape);
}
