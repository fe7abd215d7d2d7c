#pragma once
// Screen captures as PNG, written for speed: a capture is a screen, never
// see-through, so it is stored without alpha, with the fastest compression.
// At 1080 x 1920 that takes a fifth of the time of the default settings for
// files about a third larger.
#include <SDL.h>

#include <string>

namespace engine {

// `s` must be ARGB8888. On failure `error` names the file and the reason.
bool WriteScreenPng(SDL_Surface* s, const std::string& path, std::string& error);

}  // namespace engine
