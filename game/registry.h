#pragma once
#include "engine/controller.h"

// Every controller type the scene may declare, in one explicit list.
void RegisterControllers(engine::Registry& registry);
