/*
 * Ties each controller class to the text name it is registered under, filling the registry that
 * GameMain then passes to engine::Run. A new controller needs two entries here: its header among
 * the includes and an Add line in the function. Each class named as a template argument is
 * declared by one of these headers.
 */
#include "registry.h"

#include "ads/BannerBottom.h"
#include "ads/BannerTop.h"
#include "ads/GoogleAdsInter.h"
#include "ads/GoogleAdsReward.h"
#include "hints/HintController.h"
#include "inventory/ItemController.h"
#include "navigation/RoomChanges.h"
#include "rooms/room1/CabinetController.h"
#include "rooms/room1/DoorPWController.h"
#include "rooms/room1/Room1Change.h"
#include "rooms/room2/BottomPWController.h"
#include "rooms/room2/CabinetControllerRoom2.h"
#include "rooms/room2/CabinetSideContoller.h"
#include "rooms/room2/CabinetTopPWController.h"
#include "rooms/room2/Room2Change.h"
#include "rooms/room2/WoodController.h"
#include "rooms/room3/DoorKeyController.h"
#include "rooms/room3/Room3Change.h"
#include "rooms/room3/WoodBoxPWController.h"
#include "rooms/room4/CardReaderController.h"
#include "rooms/room4/Room4Change.h"
#include "rooms/room5/Locker5RoomPW.h"
#include "rooms/room5/NefelController.h"
#include "rooms/room5/Room5Changes.h"
#include "rooms/room6/LockerRoom6Controller.h"
#include "rooms/room6/Room6Change.h"
#include "rooms/room7/BottleController.h"
#include "rooms/room7/CabinetBottomController.h"
#include "rooms/room7/CabinetRoom7Controller.h"
#include "rooms/room7/CabinetTopPWRoom7.h"
#include "rooms/room7/LeverController.h"
#include "rooms/room7/Room7Change.h"
#include "rooms/room8/CutFish.h"
#include "rooms/room8/Room8Change.h"
#include "rooms/room9/CatRoll.h"
#include "rooms/room9/Room9Change.h"
#include "shell/FadeController.h"
#include "shell/MenuController.h"
#include "shell/SEController.h"
#include "shell/SaveController.h"
#include "shell/ScreenShot.h"
#include "shell/SettingsKeeper.h"
#include "shell/TittleContoller.h"

// Fills the caller's registry and keeps nothing itself. GameMain calls it before engine::Run, so
// the whole list is in place when the engine starts.
void RegisterControllers(engine::Registry& r)
{
    // The compiler checks the type in the angle brackets but not the text beside it: a slip in the
    // string still builds and registers the class under another name. Each string repeats its
    // class name letter for letter.
    r.Add<SaveController>("SaveController");
    // The unusual spelling is the same in the class, the header and the string; changing one of
    // them alone would break the match.
    r.Add<TittleContoller>("TittleContoller");
    r.Add<SEController>("SEController");
    r.Add<ScreenShot>("ScreenShot");
    r.Add<SettingsKeeper>("SettingsKeeper");
    r.Add<ItemController>("ItemController");
    r.Add<RoomChanges>("RoomChanges");
    r.Add<FadeController>("FadeController");
    r.Add<MenuController>("MenuController");
    r.Add<HintController>("HintController");
    r.Add<GoogleAdsReward>("GoogleAdsReward");
    r.Add<GoogleAdsInter>("GoogleAdsInter");
    r.Add<BannerTop>("BannerTop");
    r.Add<BannerBottom>("BannerBottom");
    // From here the list follows the room numbers, and within a room the controller that switches
    // its views comes before those of its locks and furniture.
    r.Add<Room1Change>("Room1Change");
    r.Add<CabinetController>("CabinetController");
    r.Add<DoorPWController>("DoorPWController");
    r.Add<Room2Change>("Room2Change");
    // The suffix keeps this class apart from room 1's CabinetController; both names must stay
    // distinct.
    r.Add<CabinetControllerRoom2>("CabinetControllerRoom2");
    r.Add<CabinetSideContoller>("CabinetSideContoller");
    r.Add<BottomPWController>("BottomPWController");
    r.Add<CabinetTopPWController>("CabinetTopPWController");
    r.Add<WoodController>("WoodController");
    r.Add<Room3Change>("Room3Change");
    r.Add<DoorKeyController>("DoorKeyController");
    r.Add<WoodBoxPWController>("WoodBoxPWController");
    r.Add<Room4Change>("Room4Change");
    r.Add<CardReaderController>("CardReaderController");
    // Plural, unlike the other rooms' Change classes.
    r.Add<Room5Changes>("Room5Changes");
    r.Add<Locker5RoomPW>("Locker5RoomPW");
    r.Add<NefelController>("NefelController");
    r.Add<Room6Change>("Room6Change");
    r.Add<LockerRoom6Controller>("LockerRoom6Controller");
    r.Add<Room7Change>("Room7Change");
    r.Add<CabinetRoom7Controller>("CabinetRoom7Controller");
    r.Add<CabinetTopPWRoom7>("CabinetTopPWRoom7");
    r.Add<CabinetBottomController>("CabinetBottomController");
    r.Add<BottleController>("BottleController");
    r.Add<LeverController>("LeverController");
    r.Add<Room8Change>("Room8Change");
    r.Add<CutFish>("CutFish");
    r.Add<Room9Change>("Room9Change");
    r.Add<CatRoll>("CatRoll");
}
