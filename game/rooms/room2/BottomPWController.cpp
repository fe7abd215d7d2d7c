#include "rooms/room2/BottomPWController.h"

#include "engine/log.h"
#include "rooms/LockWheels.h"
#include "rooms/room2/CabinetControllerRoom2.h"

// The scene places every bar at full height (scaled to nothing until its
// first tap). Scaling keeps a bar's centre, so a shorter bar is moved down
// by half of what it lost to stay on the ground line; the seven bars are
// drawn alike, so the first one's height serves for all.
void BottomPWController::OnStart()
{
    const float height = image1->Owner().Size().y;
    const float heights[5] = {0, 0.5f, 0.75f, 1, 0};
    for (int step = 1; step <= 4; ++step) {
        float h = heights[step];
        scale[step] = {h > 0 ? 1.0f : 0.0f, h};
        position[step] = {0, h > 0 ? height * (1 - h) / 2 : 0};
    }
    engine::Image* bars[7] = {image1, image2, image3, image4, image5, image6, image7};
    for (int i = 0; i < 7; ++i) rest[i] = bars[i]->Owner().LocalPosition();
}

void BottomPWController::Step(engine::Image* bar, int32_t& index, engine::Vec2 home)
{
    engine::Object& o = bar->Owner();
    o.SetLocalScale(scale[index]);
    o.SetLocalPosition({home.x + position[index].x, home.y + position[index].y});
    index = index == 4 ? 1 : index + 1;
}

void BottomPWController::ClickImage1() { Step(image1, index1, rest[0]); }
void BottomPWController::ClickImage2() { Step(image2, index2, rest[1]); }
void BottomPWController::ClickImage3() { Step(image3, index3, rest[2]); }
void BottomPWController::ClickImage4() { Step(image4, index4, rest[3]); }
void BottomPWController::ClickImage5() { Step(image5, index5, rest[4]); }
void BottomPWController::ClickImage6() { Step(image6, index6, rest[5]); }
void BottomPWController::ClickImage7() { Step(image7, index7, rest[6]); }

void BottomPWController::OnFrame()
{
    if (flag) return;
    if (!MatchesTarget({index1, index2, index3, index4, index5, index6, index7}, target)) return;
    engine::log::Info("OK!");
    // The compartment opens on the cabinet's close-up: if the player has left
    // the lock within the delay, it waits until they are back at it.
    Invoke(&BottomPWController::Call, 0.3, &image1->Owner());
    flag = true;
}

void BottomPWController::Call() { cabinetControllerRoom2->CallBottom(); }

// The two step tables are built at start from the drawn bar, not set in the
// scene.
void BottomPWController::Describe(engine::Schema<BottomPWController>& s)
{
    using C = BottomPWController;
    s.field("image1", &C::image1);
    s.field("image2", &C::image2);
    s.field("image3", &C::image3);
    s.field("image4", &C::image4);
    s.field("image5", &C::image5);
    s.field("image6", &C::image6);
    s.field("image7", &C::image7);
    s.field("cabinetControllerRoom2", &C::cabinetControllerRoom2);
    s.field("target", &C::target, engine::ListRule{7, 1, 4});
    s.op("ClickImage1", &C::ClickImage1);
    s.op("ClickImage2", &C::ClickImage2);
    s.op("ClickImage3", &C::ClickImage3);
    s.op("ClickImage4", &C::ClickImage4);
    s.op("ClickImage5", &C::ClickImage5);
    s.op("ClickImage6", &C::ClickImage6);
    s.op("ClickImage7", &C::ClickImage7);
    s.op("Call", &C::Call);
}
