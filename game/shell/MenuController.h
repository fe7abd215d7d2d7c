#pragma once
#include "engine/controller.h"

// The in-game menu: up to three panels opened one over another (the menu,
// the offer of a hint for watching a short video, the hint itself), one back
// control that closes them one level at a time, and the way back to the
// title.
class MenuController : public engine::Controller {
public:
    engine::Object* menupanel1 = nullptr;
    engine::Object* menupanel2 = nullptr;
    engine::Object* menupanel3 = nullptr;
    engine::Object* UIPanel = nullptr;
    engine::Object* titlePanel = nullptr;
    engine::Object* fadePanela = nullptr;
    engine::Object* doorPanel = nullptr;
    int32_t inta = 0;

    void Menu1();
    void Menu2();
    void Menu3();
    void Back();
    void GoToTitle();

    static void Describe(engine::Schema<MenuController>& s);
};
