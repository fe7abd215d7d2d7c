// The game's program: the controller list plus the engine's host, started
// by the platform's entry point.
#include "engine/host.h"
#include "registry.h"
#include "shell/ProgressKeys.h"

int GameMain(int argc, char** argv)
{
    engine::Registry registry;
    RegisterControllers(registry);
    engine::GameInfo info;
    info.name = "escape";
    info.version = ESCAPE_VERSION;
    info.organisation = "nine-rooms";
    info.defaultGameDir = ESCAPE_DATA_DIR;
    info.installedGameDir = ESCAPE_INSTALLED_DATA_DIR;
    info.defaultFontDir = ESCAPE_FONT_DIR;
    info.iconFile = "pictures/ui/app_icon.svg";
    info.appId = ESCAPE_APP_ID;
    info.title = "九つの部屋からの脱出";
    info.alreadyRunningText = "ゲームはすでに起動しています。\n同じ進行状況を二つのゲームで使うことはできません。";
    info.cannotSaveText = "進行状況を保存できません。\nこのまま遊べますが、ゲームを閉じると進行状況は失われます。";
    info.saveRanges = SaveRanges();
    return engine::Run(argc, argv, registry, info);
}
