#include "navigation/RoomChanges.h"

#include <array>
#include <iterator>

namespace {

// The two rings, each in turning order (a right turn goes one step on). The
// turns, their ranges and the way in and out all follow from these lists: a
// room added to a ring is added here, and to RoomChanges' fields.
using RoomField = engine::Object* RoomChanges::*;
constexpr RoomField kFirstRing[] = {&RoomChanges::room1, &RoomChanges::room2, &RoomChanges::room3, &RoomChanges::room4};
constexpr RoomField kSecondRing[] = {&RoomChanges::room5, &RoomChanges::room6, &RoomChanges::room7, &RoomChanges::room8,
                                     &RoomChanges::room9};
// The first ring's room whose door leads into the second ring, and back.
constexpr int32_t kDoorPosition = 3;
static_assert(kDoorPosition >= 1 && kDoorPosition <= int32_t(std::size(kFirstRing)));

template <size_t N>
void ShowOnly(RoomChanges& c, const RoomField (&ring)[N], int position)
{
    for (size_t i = 0; i < N; ++i) (c.*ring[i])->SetShown(int(i) + 1 == position);
}

template <size_t N>
void HideAll(RoomChanges& c, const RoomField (&ring)[N])
{
    ShowOnly(c, ring, 0);
}

// The position one step on (+1) or back (-1) from `position`, wrapping
// within the ring; 0 for a position outside it, which a turn ignores.
template <size_t N>
int32_t Turned(const RoomField (&)[N], int32_t position, int step)
{
    const int32_t size = int32_t(N);
    if (position < 1 || position > size) return 0;
    return (position - 1 + step + size) % size + 1;
}

// The rooms a turn either way leads to from position n of the ring: they are
// made ready while the player looks at this one, so the turn shows at once.
template <size_t N>
std::array<engine::Object*, 2> Beside(const RoomChanges& c, const RoomField (&ring)[N], int n)
{
    const int size = int(N);
    if (n < 1 || n > size) return {nullptr, nullptr};
    return {c.*ring[n % size], c.*ring[(n + size - 2) % size]};
}

}  // namespace

// Play starts in room 1: it and the rooms beside it are made ready while the
// title is on screen.
void RoomChanges::OnStart()
{
    HideAll(*this, kFirstRing);
    MakeReady(std::array{this->*kFirstRing[0]});
    MakeReady(Beside(*this, kFirstRing, 1));
}

void RoomChanges::MakeReady(std::span<engine::Object* const> views)
{
    for (engine::Object* view : views)
        if (view) engine().Prepare(*view);
}

// Shows room n of the first ring and hides the others.
void RoomChanges::ShowFirst(int n)
{
    ShowOnly(*this, kFirstRing, n);
    number = n;
    MakeReady(Beside(*this, kFirstRing, n));
}

// Shows position n (room n + 4) of the second ring and hides the others.
void RoomChanges::ShowSecond(int n)
{
    ShowOnly(*this, kSecondRing, n);
    numberK = n;
    MakeReady(Beside(*this, kSecondRing, n));
}

void RoomChanges::OnClickLeft()
{
    if (int32_t n = Turned(kFirstRing, number, -1)) ShowFirst(n);
}

void RoomChanges::OnClickRight()
{
    if (int32_t n = Turned(kFirstRing, number, +1)) ShowFirst(n);
}

void RoomChanges::ClickLeftK()
{
    if (int32_t n = Turned(kSecondRing, numberK, -1)) ShowSecond(n);
}

void RoomChanges::ClickRightK()
{
    if (int32_t n = Turned(kSecondRing, numberK, +1)) ShowSecond(n);
}

void RoomChanges::OnClickButton()
{
    HideAll(*this, kFirstRing);
    ShowSecond(1);
    leftButton->Hide();
    rightButton->Hide();
    leftButtonK->Show();
    rightButtonK->Show();
}

void RoomChanges::OnClickBack()
{
    HideAll(*this, kSecondRing);
    ShowFirst(kDoorPosition);
    leftButton->Show();
    rightButton->Show();
    leftButtonK->Hide();
    rightButtonK->Hide();
}

void RoomChanges::Describe(engine::Schema<RoomChanges>& s)
{
    using C = RoomChanges;
    s.field("room1", &C::room1);
    s.field("room2", &C::room2);
    s.field("room3", &C::room3);
    s.field("room4", &C::room4);
    s.field("room5", &C::room5);
    s.field("room6", &C::room6);
    s.field("room7", &C::room7);
    s.field("room8", &C::room8);
    s.field("room9", &C::room9);
    s.field("leftButton", &C::leftButton);
    s.field("rightButton", &C::rightButton);
    s.field("leftButtonK", &C::leftButtonK);
    s.field("rightButtonK", &C::rightButtonK);
    s.op("OnClickLeft", &C::OnClickLeft);
    s.op("OnClickRight", &C::OnClickRight);
    s.op("ClickLeftK", &C::ClickLeftK);
    s.op("ClickRightK", &C::ClickRightK);
    s.op("OnClickButton", &C::OnClickButton);
    s.op("OnClickBack", &C::OnClickBack);
}
