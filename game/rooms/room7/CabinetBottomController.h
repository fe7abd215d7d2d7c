#pragma once
#include <string>
#include <vector>

#include "engine/controller.h"

class CabinetRoom7Controller;

// The three-digit lock on the cabinet's bottom compartment: each tap on a
// dial shows its next digit. The code worked out from room 6's code sheet
// opens the compartment on the direction sheet.
class CabinetBottomController : public engine::Controller {
public:
    engine::Text* pw1 = nullptr;
    engine::Text* pw2 = nullptr;
    engine::Text* pw3 = nullptr;

private:
    int32_t int1 = 0;
    int32_t int2 = 0;
    int32_t int3 = 0;

public:
    // "0" to "9" in dial order, built at start.
    std::vector<std::string> texts;
    CabinetRoom7Controller* cabinetRoom7Controller = nullptr;

private:
    bool flag = false;

public:
    // The counters of dials 1 to 3 that open the lock, each one ahead of the
    // digit shown; a scene setting that must agree with the code sheet.
    std::vector<int32_t> target;

    void Click1();
    void Click2();
    void Click3();
    void Call();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<CabinetBottomController>& s);

private:
    void Turn(engine::Text* dial, int32_t& counter);
};
