/*
 * Takes a container lock from matched to spent by changing only the pictures, objects and flag its
 * callers pass in, so it keeps no state itself.
 */
#include "rooms/PictureLock.h"

#include "engine/log.h"
#include "rooms/LockWheels.h"

bool LockJustMatched(bool& done, std::initializer_list<int32_t> counters, const std::vector<int32_t>& target)
{
    // With target {2, 0, 1}, counters 2, 0, 1 return true on one call and false on the next,
    // because `done` is tested first.
    if (done || !MatchesTarget(counters, target)) return false;
    engine::log::Info("OK");
    done = true;
    return true;
}

void ShowContainerOpened(engine::Image& container, const engine::Sprite& withContent, engine::Object& goPW,
                         engine::Object& takeButton)
{
    container.SetSprite(withContent);
    goPW.Hide();
    takeButton.Show();
}

void ShowContainerEmptied(engine::Image& container, const engine::Sprite& empty, engine::Object& goPW,
                          engine::Object& takeButton)
{
    container.SetSprite(empty);
    goPW.Show();
    takeButton.Hide();
}

void ShowLockSpent(engine::Image& lockPicture, const engine::Sprite& open,
                   std::initializer_list<engine::Object*> wheels)
{
    lockPicture.SetSprite(open);
    for (engine::Object* w : wheels) w->Hide();
}
