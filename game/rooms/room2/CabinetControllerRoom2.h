#pragma once
#include "engine/controller.h"

class Room2Change;
class SEController;
class SaveController;

// The penguin cabinet's close-up. Its bottom compartment, opened by the bar
// lock, holds the lighter; its top one, opened by the picture lock, the
// picture hint sheet. Taking either is saved, and from then on that lock's
// close-up shows it open and empty, also after a restart; the penguin on top
// waves when tapped.
class CabinetControllerRoom2 : public engine::Controller {
public:
    engine::Image* cabinetImage = nullptr;
    engine::Sprite getSprite;
    engine::Sprite getTopSprite;
    engine::Sprite gotImage;
    engine::Object* goBottomPW = nullptr;
    engine::Object* goTopPW = nullptr;
    engine::Object* getItem = nullptr;
    engine::Object* getTop = nullptr;
    engine::Object* penguin = nullptr;
    engine::Image* cabinetPWPanel = nullptr;
    engine::Sprite openBottom;
    engine::Image* topImage = nullptr;
    engine::Sprite openTop;
    engine::Object* pw1 = nullptr;
    engine::Object* pw2 = nullptr;
    engine::Object* pw3 = nullptr;
    engine::Object* pw4 = nullptr;
    engine::Object* pw5 = nullptr;
    engine::Object* pw6 = nullptr;
    engine::Object* pw7 = nullptr;
    engine::Object* top1 = nullptr;
    engine::Object* top2 = nullptr;
    engine::Object* top3 = nullptr;
    engine::Object* top4 = nullptr;
    engine::Sprite clickPenguin;
    SEController* sEController = nullptr;
    Room2Change* room2Change = nullptr;
    SaveController* saveController = nullptr;

    void CallBottom();
    void GetItem();
    void ClearTopPW();
    void GetItemTop();
    void ClickPenguin();
    void BackPenguin();

    void OnStart() override;

    static void Describe(engine::Schema<CabinetControllerRoom2>& s);

private:
    void ShowBottomOpen();
    void ShowTopOpen();
    void Resting();
    void Busy();

    // The cabinet on room 2's wall: a compartment stands open there from the
    // moment it opens (layers over the wall picture, which the stump's burn
    // replaces).
    engine::Object* wallTopOpen = nullptr;
    engine::Object* wallBottomOpen = nullptr;
    // The same on the cabinet's close-up, over whichever picture it shows.
    engine::Object* cabinetTopOpen = nullptr;
    engine::Object* cabinetBottomOpen = nullptr;
};
