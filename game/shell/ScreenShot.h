#pragma once
#include <string>

#include "engine/controller.h"

// Developer aid: each press of Space saves the screen as ScreenShot0.png,
// ScreenShot1.png, ... in the app's data folder. Numbering starts again at
// every scene start.
class ScreenShot : public engine::Controller {
public:
    void OnFrame() override;

    static void Describe(engine::Schema<ScreenShot>& s);

private:
    int32_t inta = 0;
    void CaptureScreenShot(const std::string& filePath);
};
