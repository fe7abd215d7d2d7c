/*
 * Counter arithmetic shared by the locks: stepping with wrap-around, drawing a wheel and comparing
 * with a target.
 */
#include "rooms/LockWheels.h"

#include <algorithm>

int32_t NextPosition(int32_t counter, size_t positions)
{
    // With 4 positions, 2 gives 3, while 3 and -1 both give 0.
    return counter + 1 >= int32_t(positions) || counter < 0 ? 0 : counter + 1;
}

void TurnWheel(engine::Image& wheel, int32_t& counter, std::span<const engine::Sprite> pictures)
{
    if (pictures.empty()) return;
    if (counter < 0 || size_t(counter) >= pictures.size()) counter = 0;
    wheel.SetSprite(pictures[size_t(counter)]);
    counter = NextPosition(counter, pictures.size());
}

bool MatchesTarget(std::initializer_list<int32_t> counters, const std::vector<int32_t>& target)
{
    // The length test comes first because std::equal would otherwise read past a shorter target.
    return counters.size() == target.size() && std::equal(counters.begin(), counters.end(), target.begin());
}
