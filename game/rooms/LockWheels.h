#pragma once
// What the picture, bar and dial locks share. A tap shows the picture at the
// wheel's counter, then moves the counter on, wrapping: the counter is always
// one ahead of what the wheel shows, and the lock compares counters with its
// target once a frame (docs/puzzles.md, "How wheels count").
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/object.h"

// The counter after `counter` on a wheel of `positions`, back to 0 after the last.
int32_t NextPosition(int32_t counter, size_t positions);

// One tap on a picture wheel.
void TurnWheel(engine::Image& wheel, int32_t& counter, std::span<const engine::Sprite> pictures);

// Whether each counter equals its target (the loader checked the target's
// length against the lock's).
bool MatchesTarget(std::initializer_list<int32_t> counters, const std::vector<int32_t>& target);
