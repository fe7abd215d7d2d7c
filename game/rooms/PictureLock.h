#pragma once
// What the three picture locks guarding a container share (the wooden box in
// room 3, the lockers in rooms 5 and 6): each frame the wheels are compared
// with the target, and a match opens the container a little later; the
// container then shows what lies inside, and once that is taken it stands
// open and empty, its lock spent. Each lock keeps its own fields, named as
// its room has them; these are the steps they all take with them.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/object.h"

// Whether the wheels have just come to the target: false once `done` is
// set, which a match sets (and says "OK" on the debug log), so a lock opens
// once however long its wheels stay matched.
bool LockJustMatched(bool& done, std::initializer_list<int32_t> counters, const std::vector<int32_t>& target);

// The container has opened: it shows what lies inside, and the tap that took
// the player into the lock gives way to the tap that takes it.
void ShowContainerOpened(engine::Image& container, const engine::Sprite& withContent, engine::Object& goPW,
                         engine::Object& takeButton);

// What lay inside is taken: the container stands empty, and its tap leads
// back into the lock's close-up, which shows the lock spent, without wheels.
void ShowContainerEmptied(engine::Image& container, const engine::Sprite& empty, engine::Object& goPW,
                          engine::Object& takeButton);
void ShowLockSpent(engine::Image& lockPicture, const engine::Sprite& open,
                   std::initializer_list<engine::Object*> wheels);
