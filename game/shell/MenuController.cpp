/*
 * Moves between the menu's three panels and keeps the depth in inta: 0 for the first panel, 1 for
 * the second, 2 for the third. Each step forward adds one, Back undoes one, and leaving for the
 * title returns it to 0.
 */
#include "shell/MenuController.h"

void MenuController::Menu1() { menupanel1->Show(); }

void MenuController::Menu2()
{
    menupanel2->Show();
    menupanel1->Hide();
    inta = inta + 1;
}

void MenuController::Menu3()
{
    menupanel3->Show();
    menupanel2->Hide();
    inta = inta + 1;
}

void MenuController::Back()
{
    // From the third panel, with inta at 2, three calls go back to the second panel, then to the
    // first, then close the menu.
    switch (inta) {
    case 0: menupanel1->Hide(); break;
    case 1:
        menupanel2->Hide();
        menupanel1->Show();
        inta = 0;
        break;
    case 2:
        menupanel3->Hide();
        menupanel2->Show();
        inta = 1;
        break;
    default: break;
    }
}

void MenuController::GoToTitle()
{
    inta = 0;
    titlePanel->Show();
    menupanel1->Hide();
    UIPanel->Hide();
    fadePanela->Hide();
    doorPanel->Hide();
}

void MenuController::Describe(engine::Schema<MenuController>& s)
{
    using C = MenuController;
    s.field("menupanel1", &C::menupanel1);
    s.field("menupanel2", &C::menupanel2);
    s.field("menupanel3", &C::menupanel3);
    s.field("UIPanel", &C::UIPanel);
    s.field("titlePanel", &C::titlePanel);
    s.field("fadePanela", &C::fadePanela);
    s.field("doorPanel", &C::doorPanel);
    s.field("inta", &C::inta);
    s.op("Menu1", &C::Menu1);
    s.op("Menu2", &C::Menu2);
    s.op("Menu3", &C::Menu3);
    s.op("Back", &C::Back);
    s.op("GoToTitle", &C::GoToTitle);
}
