#pragma once
#include "engine/controller.h"

class SaveController;
class ItemController;
class Room1Change;

// The title screen shown at every scene start: fades in from white, offers a
// new game (asking first, then wiping the progress and reloading the scene)
// or the game as saved, and switches to the play view. "ResetFlag" carries
// "the progress was just wiped" across the reload so the second tap starts
// play without asking again.
class TittleContoller : public engine::Controller {
public:
    engine::Object* titlePanel = nullptr;
    engine::Object* uiPanel = nullptr;
    engine::Object* room1 = nullptr;
    engine::Object* isResetPanel = nullptr;
    engine::Object* goNewGamePanel = nullptr;
    engine::Object* top = nullptr;
    engine::Object* bottom = nullptr;
    engine::Object* inter = nullptr;
    SaveController* saveController = nullptr;
    ItemController* itemController = nullptr;
    Room1Change* room1Change = nullptr;  // held for room 1; nothing here uses it
    int32_t flag = 0;
    engine::Object* fadePanel = nullptr;
    engine::Image* fadeImage = nullptr;

private:
    bool fadeFlag = true;
    float fadeFloat = 0.01f;

public:
    float alfa = 1.0f;

    void IsNewGame();
    void NewGame();
    void Back();
    void GoNewGame();
    void Call();
    void Continue();
    void BaclTitle();
    void InterOm();

    void OnStart() override;
    void OnFrame() override;
    void OnQuit() override;

    static void Describe(engine::Schema<TittleContoller>& s);

private:
    void ShowPlay();
    void StoreResetFlag(int32_t value);
};
