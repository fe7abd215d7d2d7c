#pragma once
#include <array>
#include <vector>

#include "engine/controller.h"

class CabinetControllerRoom2;

// The bar lock of the penguin cabinet's bottom compartment: seven bars, each
// tap growing a bar one step through half, three-quarter and full height to
// nothing. Bars copying the cactus stems seen through room 4's window open
// the compartment with the lighter.
class BottomPWController : public engine::Controller {
public:
    engine::Image* image1 = nullptr;
    engine::Image* image2 = nullptr;
    engine::Image* image3 = nullptr;
    engine::Image* image4 = nullptr;
    engine::Image* image5 = nullptr;
    engine::Image* image6 = nullptr;
    engine::Image* image7 = nullptr;

private:
    int32_t index1 = 1;
    int32_t index2 = 1;
    int32_t index3 = 1;
    int32_t index4 = 1;
    int32_t index5 = 1;
    int32_t index6 = 1;
    int32_t index7 = 1;
    bool flag = false;

public:
    // Per step (entry 0 unused): the bar's scale, and how far its centre
    // moves down from its resting place so that its foot stays on the
    // ground line. Built at start from the drawn bar.
    std::array<engine::Vec2, 5> scale{};
    std::array<engine::Vec2, 5> position{};
    CabinetControllerRoom2* cabinetControllerRoom2 = nullptr;
    // Counters of bars 1 to 7 that open the lock, each 1 to 4; a scene
    // setting that must agree with the cactus.
    std::vector<int32_t> target;

    void ClickImage1();
    void ClickImage2();
    void ClickImage3();
    void ClickImage4();
    void ClickImage5();
    void ClickImage6();
    void ClickImage7();
    void Call();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<BottomPWController>& s);

private:
    void Step(engine::Image* bar, int32_t& index, engine::Vec2 home);
    // Where each bar stands at full height, as the scene places it.
    std::array<engine::Vec2, 7> rest{};
};
