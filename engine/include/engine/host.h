#pragma once
// The program around a game: command line, windowed play, and scripted
// headless play. A game's GameMain builds its controller registry and calls
// Run; the platform's entry point (engine/entry/) calls GameMain.
#include <string>

#include "engine/controller.h"
#include "engine/store.h"

namespace engine {

struct GameInfo {
    std::string name;  // program name in messages and --help
    std::string version;
    std::string organisation;  // names the per-user data folder
    // Where the game's data is looked for without --game-dir, after
    // ../share/<name> beside the program: the source tree of a build, then
    // the folder it installs into.
    std::string defaultGameDir;
    std::string installedGameDir;
    // Where the font is read from when the data is defaultGameDir: the
    // subset a build makes of it. Empty: the data's own font folder.
    std::string defaultFontDir;
    std::string iconFile;  // the window's icon, inside the game's data
    std::string appId;     // the launcher entry's id (BackendOptions::appId)
    std::string title;     // window title
    // What the player is told on screen, in the game's language, when another
    // copy of the game holds the save folder, and when progress cannot be
    // saved (the folder is named below it).
    std::string alreadyRunningText;
    std::string cannotSaveText;
    SalvageRanges saveRanges;  // what each saved key can hold (engine/store.h)
};

int Run(int argc, char** argv, const Registry& registry, const GameInfo& info);

}  // namespace engine

// The game's start, defined by the game and called by the platform's entry
// point with the program's arguments; what it returns is the exit status.
int GameMain(int argc, char** argv);
