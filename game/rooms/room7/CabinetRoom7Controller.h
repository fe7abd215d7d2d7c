#pragma once
#include "engine/controller.h"

class Room7Change;
class SEController;
class SaveController;

// Room 7's cabinet close-up. The fish lock opens its top compartment on the
// hammer, the three-digit lock its bottom one on the direction sheet; taking
// either is saved, and from then on that lock's close-up shows it open.
class CabinetRoom7Controller : public engine::Controller {
public:
    engine::Image* cabinetImage = nullptr;
    engine::Sprite getBottomSprite;
    engine::Sprite getTopSprite;
    engine::Sprite gotSprite;
    engine::Object* goBottomPW = nullptr;
    engine::Object* goTopPW = nullptr;
    engine::Object* getBottom = nullptr;
    engine::Object* getTop = nullptr;
    engine::Image* bottomImage = nullptr;
    engine::Sprite openBottom;
    engine::Image* topImage = nullptr;
    engine::Sprite openTop;
    engine::Object* pw1 = nullptr;
    engine::Object* pw2 = nullptr;
    engine::Object* pw3 = nullptr;
    engine::Object* top1 = nullptr;
    engine::Object* top2 = nullptr;
    engine::Object* top3 = nullptr;
    engine::Object* top4 = nullptr;
    engine::Object* top5 = nullptr;
    engine::Object* top6 = nullptr;
    Room7Change* room7Change = nullptr;
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void ClearTop();
    void GetTop();
    void ClearBottom();
    void GetBottom();

    void OnStart() override;

    static void Describe(engine::Schema<CabinetRoom7Controller>& s);

private:
    void ShowTopOpen();
    void ShowBottomOpen();
    void Offer(engine::Object* take);
    void Emptied(engine::Object* take);
    // Each compartment on the cabinet's close-up, standing open and empty
    // once its item is taken, over whichever picture the close-up shows.
    engine::Object* topEmptied = nullptr;
    engine::Object* bottomEmptied = nullptr;
    // The cabinet on room 7's wall, a compartment open from the moment it
    // opens.
    engine::Object* wallTopOpen = nullptr;
    engine::Object* wallBottomOpen = nullptr;
};
