#pragma once
#include <memory>

#include "engine/ads.h"

// A banner taller than its band would cover the menu button or the item
// bar: such a banner is released as soon as its height is known. The
// callback only asks for it through the pointer it was given, which the
// banner's own controller keeps.
void KeepInsideBand(std::unique_ptr<engine::Banner>& banner, const char* band);
