#pragma once
#include <array>
#include <vector>

#include "engine/controller.h"

class CabinetControllerRoom2;

// The picture lock of the penguin cabinet's top compartment: four windows,
// each tap showing the next of seven world sights. The sights of room 1's
// picture book, in its order, open the compartment with the picture hint
// sheet.
class CabinetTopPWController : public engine::Controller {
public:
    engine::Image* pw1 = nullptr;
    engine::Image* pw2 = nullptr;
    engine::Image* pw3 = nullptr;
    engine::Image* pw4 = nullptr;

private:
    int32_t pwind1 = 0;
    int32_t pwind2 = 0;
    int32_t pwind3 = 0;
    int32_t pwind4 = 0;

public:
    engine::Sprite desartSprite1;
    engine::Sprite saguradaSprite2;
    engine::Sprite operaSprite3;
    engine::Sprite hinodeSprite4;
    engine::Sprite maharuSprite5;
    engine::Sprite kirisutSprite6;
    engine::Sprite titianSprite7;
    // The seven sights in wheel order, built at start.
    std::array<engine::Sprite, 7> sprites;

private:
    bool flag = false;

public:
    CabinetControllerRoom2* cabinetControllerRoom2 = nullptr;
    // Counters of wheels 1 to 4 that open the lock, each 0 to 6; a scene
    // setting that must agree with the picture book.
    std::vector<int32_t> target;

    void Click1();
    void Click2();
    void Click3();
    void Click4();
    void Call();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<CabinetTopPWController>& s);

private:
};
