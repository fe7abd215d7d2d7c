#pragma once
#include <array>
#include <vector>

#include "engine/controller.h"

class CabinetRoom7Controller;

// The fish lock on the cabinet's top compartment: six fish, each moved
// between three tile rows and turned to face left or right. Fish placed as
// they swim in room 8's pool open the compartment on the hammer.
class CabinetTopPWRoom7 : public engine::Controller {
public:
    engine::Image* fish1 = nullptr;
    engine::Image* fish2 = nullptr;
    engine::Image* fish3 = nullptr;
    engine::Image* fish4 = nullptr;
    engine::Image* fish5 = nullptr;
    engine::Image* fish6 = nullptr;

private:
    int32_t int1 = 1;
    int32_t int2 = 1;
    int32_t int3 = 1;
    int32_t int4 = 1;
    int32_t int5 = 1;
    int32_t int6 = 1;

public:
    // A fish's centre in its anchor at each height, top row first. Built at
    // start; y grows downwards.
    std::array<engine::Vec2, 3> vector3s{};

private:
    int32_t intM1 = 0;
    int32_t intM2 = 0;
    int32_t intM3 = 0;
    int32_t intM4 = 0;
    int32_t intM5 = 0;
    int32_t intM6 = 0;
    bool flag = false;

public:
    CabinetRoom7Controller* cabinetRoom7Controller = nullptr;
    // Height then facing for each fish, left to right: a scene setting that
    // must agree with the fish in room 8's pool.
    std::vector<int32_t> target;

    void Up1();
    void Up2();
    void Up3();
    void Up4();
    void Up5();
    void Up6();
    void Down1();
    void Down2();
    void Down3();
    void Down4();
    void Down5();
    void Down6();
    void Mirror1();
    void Mirror2();
    void Mirror3();
    void Mirror4();
    void Mirror5();
    void Mirror6();
    void Call();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<CabinetTopPWRoom7>& s);

private:
    void Move(engine::Image* fish, int32_t& height, int32_t step);
    void Turn(engine::Image* fish, int32_t& facing);
};
