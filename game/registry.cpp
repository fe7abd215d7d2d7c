#include "registry.h"

#include "inventory/ItemController.h"
#include "navigation/RoomChanges.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"
#include "shell/ScreenShot.h"
#include "shell/TittleContoller.h"

void RegisterControllers(engine::Registry& r)
{
    r.Add<SaveController>("SaveController");
    r.Add<TittleContoller>("TittleContoller");
    r.Add<SEController>("SEController");
    r.Add<ScreenShot>("ScreenShot");
    r.Add<ItemController>("ItemController");
    r.Add<RoomChanges>("RoomChanges");
}
