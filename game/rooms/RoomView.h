#pragma once
// What every room's view controller does the same way (docs/architecture.md,
// "Adding a room").
#include "engine/object.h"

// A close-up has opened: the ring's turn buttons give way to the back
// button, so the player cannot turn away from an open close-up.
void TurnsGiveWayToBack(engine::Object& leftButton, engine::Object& rightButton, engine::Object& backButton);
