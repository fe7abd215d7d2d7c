#pragma once
// What rooms 7 and 8's tests share: the way into the second ring, and the
// wall pictures the bottle, the lever and the fish set, spelled as the
// layout notes stack them.
#include <string>

#include "support/game_fixture.h"

namespace room78 {

using testing_support::Where;

inline const std::string kRoom5 = "Play/Rooms/Room5/";
inline const std::string kRoom7 = "Play/Rooms/Room7/";
inline const std::string kRoom8 = "Play/Rooms/Room8/";

// Room 7's wall: water in or drained, and the bottle after 0, 1 or 2 strikes.
inline std::string Room7Wall(bool drained, int strikes)
{
    std::string s = "pictures/room7/wall.svg+pictures/room7/";
    s += drained ? "wall_drained.svg" : "wall_water.svg";
    s += "+pictures/room7/wall_cabinet.svg+pictures/room7/";
    s += drained ? "wall_lever_down.svg" : "wall_lever_up.svg";
    if (strikes == 2) return s + "+pictures/room7/wall_bottle_broken.svg";
    s += "+pictures/room7/wall_bottle.svg";
    return strikes == 1 ? s + "+pictures/room7/wall_bottle_cracks.svg" : s;
}

// Room 8's wall: the fish, after 0, 1 or 2 cuts, shows only drained.
inline std::string Room8Wall(bool drained, int cuts)
{
    if (!drained) return "pictures/room8/wall.svg+pictures/room8/wall_water.svg";
    const char* fish[] = {"wall_fish.svg", "wall_fish_cut1.svg", "wall_fish_cut2.svg"};
    return std::string("pictures/room8/wall.svg+pictures/room8/wall_drained.svg+pictures/room8/") + fish[cuts];
}

inline std::string Room5Wall(bool drained)
{
    return std::string("pictures/room5/wall.svg+pictures/room5/") + (drained ? "wall_drained.svg" : "wall_water.svg") +
           "+pictures/room5/door.svg+pictures/room5/locker.svg+pictures/room5/bust.svg";
}

class SecondRingTest : public testing_support::GameTest {
public:
    static std::string P7(const std::string& rest) { return kRoom7 + rest; }
    static std::string P8(const std::string& rest) { return kRoom8 + rest; }

    // From the title through room 3's door (both keys in) and room 5 to
    // room 7's wall.
    void ToRoom7(Where where = Where::current())
    {
        IntoSecondRing(where);
        Tap("Play/UI/RightButtonK", where);
        Tap("Play/UI/RightButtonK", where);
        if (!Shown(P7("Wall"))) testing_support::FailAt(where, "room 7's wall is not shown");
    }
    // Saves the keys in room 3's door, then the given keys, and opens the app.
    void OpenWith(std::initializer_list<std::pair<const char*, int>> values, Where where = Where::current())
    {
        Saved({{"KeyRedSave", 2}, {"KeyBlueSave", 2}}, where);
        Saved(values, where);
        Open(where);
    }
};

}  // namespace room78
