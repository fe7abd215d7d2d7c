#include "shell/TittleContoller.h"

#include "engine/store.h"
#include "inventory/ItemController.h"
#include "rooms/room1/Room1Change.h"
#include "shell/ProgressKeys.h"
#include "shell/SaveController.h"

void TittleContoller::OnStart()
{
    engine().SetTargetFrameRate(20);
    inter->Show();
    flag = ReadKey(engine().Prefs(), ProgressKey::ResetFlag);
}

// Counts frames, not time: 0.01 of opacity per frame, so at 20 frames per
// second the white veil lifts in about five seconds (101 frames).
void TittleContoller::OnFrame()
{
    if (!fadeFlag) return;
    alfa -= fadeFloat;
    fadeImage->SetColor({255, 255, 255, alfa});
    if (alfa <= 0) {
        alfa = 0;
        fadeFlag = false;
        fadePanel->Hide();
    }
}

void TittleContoller::OnQuit() { StoreResetFlag(0); }

void TittleContoller::StoreResetFlag(int32_t value)
{
    flag = value;
    engine::Store& store = engine().Prefs();
    WriteKey(store, ProgressKey::ResetFlag, value);
    store.Flush();
}

void TittleContoller::IsNewGame()
{
    if (flag == 1)
        goNewGamePanel->Show();
    else if (flag == 0)
        isResetPanel->Show();
}

void TittleContoller::NewGame()
{
    if (flag != 0) return;
    saveController->Reset();
    engine().ReloadScene();
    StoreResetFlag(1);
}

void TittleContoller::Back()
{
    isResetPanel->Hide();
    goNewGamePanel->Hide();
}

void TittleContoller::GoNewGame() { goNewGamePanel->Show(); }

// The flag only has to carry a wiped store across the reload; once play
// starts it is spent. A phone kills apps without their quit step, and a flag
// left at 1 would let the next new game skip both the question and the wipe.
void TittleContoller::ShowPlay()
{
    if (flag != 0) StoreResetFlag(0);
    uiPanel->Show();
    room1->Show();
    top->Show();
    bottom->Show();
    inter->Hide();
}

void TittleContoller::Call()
{
    itemController->Call();
    titlePanel->Hide();
    isResetPanel->Hide();
    goNewGamePanel->Hide();
    ShowPlay();
}

void TittleContoller::Continue()
{
    titlePanel->Hide();
    ShowPlay();
}

void TittleContoller::BaclTitle() { StoreResetFlag(0); }

void TittleContoller::InterOm() { inter->Show(); }

void TittleContoller::Describe(engine::Schema<TittleContoller>& s)
{
    using C = TittleContoller;
    s.field("titlePanel", &C::titlePanel);
    s.field("uiPanel", &C::uiPanel);
    s.field("room1", &C::room1);
    s.field("isResetPanel", &C::isResetPanel);
    s.field("goNewGamePanel", &C::goNewGamePanel);
    s.field("top", &C::top);
    s.field("bottom", &C::bottom);
    s.field("inter", &C::inter);
    s.field("saveController", &C::saveController);
    s.field("itemController", &C::itemController);
    s.field("room1Change", &C::room1Change);
    s.field("flag", &C::flag);
    s.field("fadePanel", &C::fadePanel);
    s.field("fadeImage", &C::fadeImage);
    s.field("alfa", &C::alfa);
    s.op("IsNewGame", &C::IsNewGame);
    s.op("NewGame", &C::NewGame);
    s.op("Back", &C::Back);
    s.op("GoNewGame", &C::GoNewGame);
    s.op("Call", &C::Call);
    s.op("Continue", &C::Continue);
    s.op("BaclTitle", &C::BaclTitle);
    s.op("InterOm", &C::InterOm);
}
