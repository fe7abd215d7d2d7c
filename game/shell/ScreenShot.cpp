/*
 * Raises the number only after a capture, so a frame without the key press uses up no name.
 */
#include "shell/ScreenShot.h"

void ScreenShot::OnFrame()
{
    if (!engine().KeyPressed(engine::Key::Space)) return;
    CaptureScreenShot("ScreenShot" + std::to_string(inta) + ".png");
    inta = inta + 1;
}

void ScreenShot::CaptureScreenShot(const std::string& filePath) { engine().CaptureScreen(filePath); }

void ScreenShot::Describe(engine::Schema<ScreenShot>&) {}
