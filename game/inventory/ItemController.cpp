#include "inventory/ItemController.h"

#include "shell/SaveController.h"

#include <iterator>

// How a slot chooses what it shows. The items of a slot follow one another
// in the story, but a player can find them in another order: open the wooden
// box by trying pictures while the screwdriver is still unused, or room 6's
// locker before the IC card went into the reader. So the bar keeps every
// item it was given until that item is used, and a slot can hold two:
//
// - the item just picked up comes to the front of its slot, so a pick-up is
//   always seen; one found after its use (the hint sheet from the cabinet
//   after the wooden box took it) shows for a second and goes;
// - a slot holding more than one shows a switch on its corner with the count;
//   a tap on it brings the next one forward and selects it, as a first tap
//   on the slot would. With one item the slot's three taps are all there is;
// - otherwise (after a restart, or when the front item is used) the slot
//   shows the held item that comes latest in the story (the row order below).
//
// An item whose saved state says it is used up never stays. The saved
// format is unchanged.
//
// One row per item, in the slot's story order; the presence flag is true for
// the one item its slot shows.
struct ItemController::Item {
    // Must be 1 to 4: Show matches rows by this number, and OnStart refreshes just those four
    // slots.
    int slot;
    bool ItemController::*present;
    // Set when the player selects the item's slot. Show never touches it, so being shown and being
    // chosen are separate facts.
    bool ItemController::*chosen;
    bool choosable;  // selecting the slot makes it the chosen item
    engine::Object* ItemController::*closeUp;
    engine::Sprite ItemController::*sprite;
    // OnStart takes 1 as carried, and Show compares the value with usedUp.
    int32_t SaveController::*saved;
    int32_t usedUp;  // the saved state from which the item is gone
};

namespace {

using IC = ItemController;
using SC = SaveController;

constexpr IC::Item kItems[] = {
    {1, &IC::flagknife, &IC::isKnife, true, &IC::expandknife, &IC::spriteknife, &SC::flagknifeSave, 3},
    {1, &IC::flagearring1, &IC::isEarring1, true, &IC::expandearring1, &IC::spriteearring1, &SC::flagearring1Save, 2},
    {1, &IC::flagcrossPaper, &IC::isCrossPaper, false, &IC::expandcrossPaper, &IC::spritecrossPaper,
     &SC::flagcrossPaperSave, 2},
    {2, &IC::flagbioculars, &IC::isBioculars, true, &IC::expandbioculars, &IC::spritebioculars, &SC::flagbiocularsSave,
     2},
    {2, &IC::flaglighter, &IC::isLighter, true, &IC::expandlighter, &IC::spritelighter, &SC::flaglighterSave, 2},
    {2, &IC::flagkeyBlue, &IC::isKeyBlue, true, &IC::expandkeyBlue, &IC::spritekeyBlue, &SC::flagkeyBlueSave, 2},
    {2, &IC::flaghummer, &IC::isHummer, true, &IC::expandhummer, &IC::spritehummer, &SC::flaghummerSave, 2},
    {2, &IC::flagearring2, &IC::isEarring2, true, &IC::expandearring2, &IC::spriteearring2, &SC::flagearring2Save, 2},
    {3, &IC::flagdriver, &IC::isDriver, true, &IC::expanddriver, &IC::spritedriver, &SC::flagdriverSave, 2},
    {3, &IC::flagkeyRed, &IC::isKeyRed, true, &IC::expandkeyRed, &IC::spritekeyRed, &SC::flagkeyRedSave, 2},
    {3, &IC::flagango, &IC::isAngo, false, &IC::expandango, &IC::spriteango, &SC::flagangoSave, 2},
    {3, &IC::flagmukiHint, &IC::isMukiHint, false, &IC::expandmukiHint, &IC::spritemukiHint, &SC::flagmukiHintSave, 2},
    {3, &IC::flagcrossArrow, &IC::isCrossArrow, false, &IC::expandcrossArrow, &IC::spritecrossArrow,
     &SC::flagcrossArrowSave, 2},
    {4, &IC::flagemojiHint, &IC::isEmojiHint, true, &IC::expandemojiHint, &IC::spriteemojiHint, &SC::flagemojiHintSave,
     2},
    {4, &IC::flagICcard, &IC::isICcard, true, &IC::expandICcard, &IC::spriteICcard, &SC::flagICcardSave, 2},
    {4, &IC::flagsfincs, &IC::isSfincs, false, &IC::expandsfincs, &IC::spritesfincs, &SC::flagsfincsSave, 2},
    {4, &IC::flagcatSturture, &IC::isCatSturture, true, &IC::expandcatSturture, &IC::spritecatSturture,
     &SC::flagcatSturtureSave, 2},
};

// Callers loop with "n--" as the condition: Items fills the count before the first test, and the
// body then runs once per row. The count has wrapped round by the end of a full loop, so it must
// not be read afterwards.
const IC::Item* Items(size_t& count)
{
    count = std::size(kItems);
    return kItems;
}

// Finds the row by comparing member pointers, so no two rows may share a presence flag. A flag
// outside the table gives the row count, one past the end; Get and Use index with the result
// directly and so must be passed a flag that has a row.
size_t RowOf(bool IC::*present)
{
    for (size_t i = 0; i < std::size(kItems); ++i)
        if (kItems[i].present == present) return i;
    return std::size(kItems);
}

}  // namespace

ItemController::SlotParts ItemController::Slot(int n)
{
    switch (n) {
    case 1: return {&intItem1, itemOutline1, itemImage1, itemButton1, itemSwitch1, itemCount1};
    case 2: return {&intItem2, itemOutline2, itemImage2, itemButton2, itemSwitch2, itemCount2};
    case 3: return {&intItem3, itemOutline3, itemImage3, itemButton3, itemSwitch3, itemCount3};
    default: return {&intItem4, itemOutline4, itemImage4, itemButton4, itemSwitch4, itemCount4};
    }
}

// Shows the slot's front item if it is still held, else its latest held
// item, or empties the slot and disables its button; the switch shows while
// more than one is held.
void ItemController::Show(int slot)
{
    int shown = -1;  // row
    int count = 0;
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const Item& it = kItems[i];
        if (it.slot != slot) continue;
        this->*it.present = false;
        if (!held[i] || saveController->*it.saved >= it.usedUp) continue;
        ++count;
        if (shown < 0 || shown != front[size_t(slot)]) shown = int(i);
    }
    front[size_t(slot)] = shown;
    flashing[size_t(slot)] = false;
    SlotParts p = Slot(slot);
    if (shown >= 0) {
        const Item& it = kItems[size_t(shown)];
        this->*it.present = true;
        p.image->SetSprite(this->*it.sprite);
        p.button->SetEnabled(true);
    } else {
        p.image->SetSprite({});
        p.button->SetEnabled(false);
    }
    p.count->Set(std::to_string(count));
    p.switcher->SetShown(count > 1);
}

// A pick-up comes to the front of its slot. One whose saved state is already
// used up (its use came first, by another way) is only shown for a second.
void ItemController::Get(bool IC::*present)
{
    size_t row = RowOf(present);
    const Item& it = kItems[row];
    SlotParts p = Slot(it.slot);
    if (saveController->*it.saved >= 2) {
        p.image->SetSprite(this->*it.sprite);
        flashing[size_t(it.slot)] = true;
        Invoke(&ItemController::EndFlash, 1.0);
        return;
    }
    held[row] = true;
    front[size_t(it.slot)] = int(row);
    Show(it.slot);
}

void ItemController::EndFlash()
{
    for (int slot = 1; slot <= 4; ++slot)
        if (flashing[size_t(slot)]) Show(slot);
}

// Takes the item out of the bar whatever its saved state says, and lets an earlier held item of
// the slot come forward. Using an item that is not held just refreshes the slot. Neither the
// chosen flag nor the slot's tap state changes here.
void ItemController::Use(bool IC::*present)
{
    size_t row = RowOf(present);
    held[row] = false;
    Show(kItems[row].slot);
}

// Returns a slot to idle without changing what it shows or which item is chosen, and without
// hiding an open close-up.
void ItemController::Release(int slot)
{
    SlotParts p = Slot(slot);
    *p.state = 0;
    p.outline->SetEnabled(false);
}

void ItemController::GetKnife() { Get(&IC::flagknife); }
void ItemController::GetEarring1() { Get(&IC::flagearring1); }
void ItemController::GetCrossPaper() { Get(&IC::flagcrossPaper); }
void ItemController::GetBioculars() { Get(&IC::flagbioculars); }
void ItemController::GetLghter() { Get(&IC::flaglighter); }
void ItemController::GetKeyBlue() { Get(&IC::flagkeyBlue); }
void ItemController::GetHummer() { Get(&IC::flaghummer); }
void ItemController::GetEarRing2() { Get(&IC::flagearring2); }
void ItemController::GetDriver() { Get(&IC::flagdriver); }
void ItemController::GetKeyRed() { Get(&IC::flagkeyRed); }
void ItemController::GetAngo() { Get(&IC::flagango); }
void ItemController::GetCatHint() { Get(&IC::flagmukiHint); }
void ItemController::GetCrossArrow() { Get(&IC::flagcrossArrow); }
void ItemController::GetEmojiHint() { Get(&IC::flagemojiHint); }
void ItemController::GetICcard() { Get(&IC::flagICcard); }
void ItemController::GetCatSatatuer() { Get(&IC::flagcatSturture); }

void ItemController::UseKnife()
{
    Use(&IC::flagknife);
    UseItem1();
}
void ItemController::UseEarring1()
{
    Use(&IC::flagearring1);
    isEarring1 = false;
    UseItem1();
}
void ItemController::UseCrossPaper()
{
    Use(&IC::flagcrossPaper);
    UseItem1();
}
void ItemController::UseKeyBlue() { Use(&IC::flagkeyBlue); }
void ItemController::UseHummer()
{
    Use(&IC::flaghummer);
    UseItem2();
}
void ItemController::UseEarRing2()
{
    Use(&IC::flagearring2);
    isEarring2 = false;
    UseItem2();
}
void ItemController::UseDriver()
{
    Use(&IC::flagdriver);
    UseItem3();
}
void ItemController::UseKeyRed() { Use(&IC::flagkeyRed); }
void ItemController::UseEmojiHint() { Use(&IC::flagemojiHint); }
void ItemController::UseICcard()
{
    Use(&IC::flagICcard);
    UseItem4();
}
void ItemController::UseCatSatatuer()
{
    Use(&IC::flagcatSturture);
    UseItem4();
}
void ItemController::UseCrossArrow()
{
    Use(&IC::flagcrossArrow);
    UseItem3();
}

// These are operations in their own right as well, so a slot can be put back to idle without any
// item leaving it.
void ItemController::UseItem1() { Release(1); }
void ItemController::UseItem2() { Release(2); }
void ItemController::UseItem3() { Release(3); }
void ItemController::UseItem4() { Release(4); }

void ItemController::Call()
{
    for (int slot = 1; slot <= 4; ++slot) Slot(slot).image->SetSprite({});
    for (int slot = 1; slot <= 4; ++slot) Release(slot);
    size_t n = 0;
    for (const Item* it = Items(n); n--; ++it) this->*it->present = false;
    held.fill(false);
    front.fill(-1);
    for (int slot = 1; slot <= 4; ++slot) {
        Slot(slot).switcher->Hide();
        Slot(slot).count->Set("0");
    }
}

// Held is what the saved state says: 1, and for the knife also 2 (used on
// the rope, still carried). The rule above then picks what each slot shows.
void ItemController::OnStart()
{
    // held is indexed by table row, so the table and kItemCount must agree; adding a row without
    // raising the count stops the build here.
    static_assert(std::size(kItems) == kItemCount);
    for (size_t i = 0; i < std::size(kItems); ++i) {
        int32_t v = saveController->*kItems[i].saved;
        // The test on usedUp is what singles out the knife: saved at 2 it is held again, while
        // binoculars at 2 are not, since their usedUp is 2. The flagsfincs row is never restored,
        // whatever its saved state.
        held[i] = kItems[i].present != &IC::flagsfincs && (v == 1 || (v == 2 && kItems[i].usedUp == 3));
    }
    // Only after the whole of held is filled, since Show looks at every row of its slot.
    for (int slot = 1; slot <= 4; ++slot) Show(slot);
}

// Reads the presence flags Show left behind. Null means the slot is empty or, with choosableOnly,
// that the item it shows cannot be chosen, such as the cross paper in slot 1.
const ItemController::Item* ItemController::CurrentItem(int slot, bool choosableOnly) const
{
    size_t n = 0;
    for (const Item* it = Items(n); n--; ++it)
        if (it->slot == slot && (!choosableOnly || it->choosable) && this->*it->present) return it;
    return nullptr;
}

// Calls through every row's close-up pointer, held or not, so all of them must be set.
void ItemController::HideAllCloseUps()
{
    size_t n = 0;
    for (const Item* it = Items(n); n--; ++it) (this->*it->closeUp)->Hide();
}

// Each tap moves the slot one step: 0 idle -> 1 selected -> 2 close-up
// shown -> 0. Selecting a slot returns the others to idle.
void ItemController::ClickItem(int slot)
{
    SlotParts p = Slot(slot);
    switch (*p.state) {
    case 0: Select(slot); break;
    case 1: {
        *p.state = 2;
        if (const Item* it = CurrentItem(slot, false)) {
            (this->*it->closeUp)->Show();
            expandFlag = true;
        }
        break;
    }
    case 2: {
        *p.state = 0;
        p.outline->SetEnabled(false);
        if (const Item* it = CurrentItem(slot, false)) {
            // Every close-up, not only the current item's: the slot may have
            // moved on to another item while a close-up was open.
            HideAllCloseUps();
            expandFlag = false;
            isChooseItem = false;
            if (it->choosable) this->*it->chosen = false;
        }
        break;
    }
    default: break;
    }
}

void ItemController::Select(int slot)
{
    SlotParts p = Slot(slot);
    *p.state = 1;
    p.outline->SetEnabled(true);
    for (int other = 1; other <= 4; ++other)
        if (other != slot) Release(other);
    if (expandFlag) HideAllCloseUps();
    if (const Item* it = CurrentItem(slot, true)) {
        this->*it->chosen = true;
        if (isChooseItem) {
            size_t n = 0;
            for (const Item* o = Items(n); n--; ++o)
                if (o != it) this->*o->chosen = false;
        }
    }
    isChooseItem = true;
}

// The next held item of the slot, in story order and round again, comes to
// the front and is selected; a close-up left open closes, as it does when
// another slot is selected.
void ItemController::SwitchItem(int slot)
{
    const int now = front[size_t(slot)];
    int next = -1;
    for (size_t step = 1; step <= std::size(kItems) && next < 0; ++step) {
        size_t i = (size_t(now < 0 ? 0 : now) + step) % std::size(kItems);
        const Item& it = kItems[i];
        if (it.slot == slot && held[i] && saveController->*it.saved < it.usedUp) next = int(i);
    }
    if (next < 0 || next == now) return;
    front[size_t(slot)] = next;
    Show(slot);
    HideAllCloseUps();
    expandFlag = false;
    Select(slot);
}

void ItemController::ClickItem1() { ClickItem(1); }
void ItemController::ClickItem2() { ClickItem(2); }
void ItemController::ClickItem3() { ClickItem(3); }
void ItemController::ClickItem4() { ClickItem(4); }

void ItemController::SwitchItem1() { SwitchItem(1); }
void ItemController::SwitchItem2() { SwitchItem(2); }
void ItemController::SwitchItem3() { SwitchItem(3); }
void ItemController::SwitchItem4() { SwitchItem(4); }

void ItemController::Describe(engine::Schema<ItemController>& s)
{
    s.field("item1", &IC::item1);
    s.field("item2", &IC::item2);
    s.field("item3", &IC::item3);
    s.field("item4", &IC::item4);
    s.field("item5", &IC::item5, engine::Need::Optional);
    s.field("itemButton1", &IC::itemButton1);
    s.field("itemButton2", &IC::itemButton2);
    s.field("itemButton3", &IC::itemButton3);
    s.field("itemButton4", &IC::itemButton4);
    s.field("itemButton5", &IC::itemButton5, engine::Need::Optional);
    s.field("itemOutline1", &IC::itemOutline1);
    s.field("itemOutline2", &IC::itemOutline2);
    s.field("itemOutline3", &IC::itemOutline3);
    s.field("itemOutline4", &IC::itemOutline4);
    s.field("itemOutline5", &IC::itemOutline5, engine::Need::Optional);
    s.field("itemImage1", &IC::itemImage1);
    s.field("itemImage2", &IC::itemImage2);
    s.field("itemImage3", &IC::itemImage3);
    s.field("itemImage4", &IC::itemImage4);
    s.field("itemImage5", &IC::itemImage5, engine::Need::Optional);
    s.field("expandknife", &IC::expandknife);
    s.field("expandbioculars", &IC::expandbioculars);
    s.field("expanddriver", &IC::expanddriver);
    s.field("expandemojiHint", &IC::expandemojiHint);
    s.field("expandlighter", &IC::expandlighter);
    s.field("expandkeyRed", &IC::expandkeyRed);
    s.field("expandkeyBlue", &IC::expandkeyBlue);
    s.field("expandhummer", &IC::expandhummer);
    s.field("expandango", &IC::expandango);
    s.field("expandICcard", &IC::expandICcard);
    s.field("expandearring1", &IC::expandearring1);
    s.field("expandearring2", &IC::expandearring2);
    s.field("expandmukiHint", &IC::expandmukiHint);
    s.field("expandsfincs", &IC::expandsfincs);
    s.field("expandcrossPaper", &IC::expandcrossPaper);
    s.field("expandcrossArrow", &IC::expandcrossArrow);
    s.field("expandcatSturture", &IC::expandcatSturture);
    s.field("spriteknife", &IC::spriteknife);
    s.field("spritebioculars", &IC::spritebioculars);
    s.field("spritedriver", &IC::spritedriver);
    s.field("spriteemojiHint", &IC::spriteemojiHint);
    s.field("spritelighter", &IC::spritelighter);
    s.field("spritekeyRed", &IC::spritekeyRed);
    s.field("spritekeyBlue", &IC::spritekeyBlue);
    s.field("spritehummer", &IC::spritehummer);
    s.field("spriteango", &IC::spriteango);
    s.field("spriteICcard", &IC::spriteICcard);
    s.field("spriteearring1", &IC::spriteearring1);
    s.field("spriteearring2", &IC::spriteearring2);
    s.field("spritemukiHint", &IC::spritemukiHint);
    s.field("spritesfincs", &IC::spritesfincs);
    s.field("spritecrossPaper", &IC::spritecrossPaper);
    s.field("spritecrossArrow", &IC::spritecrossArrow);
    s.field("spritecatSturture", &IC::spritecatSturture);
    s.field("flagknife", &IC::flagknife);
    s.field("flagbioculars", &IC::flagbioculars);
    s.field("flagdriver", &IC::flagdriver);
    s.field("flagemojiHint", &IC::flagemojiHint);
    s.field("flaglighter", &IC::flaglighter);
    s.field("flagkeyRed", &IC::flagkeyRed);
    s.field("flagkeyBlue", &IC::flagkeyBlue);
    s.field("flaghummer", &IC::flaghummer);
    s.field("flagango", &IC::flagango);
    s.field("flagICcard", &IC::flagICcard);
    s.field("flagearring1", &IC::flagearring1);
    s.field("flagearring2", &IC::flagearring2);
    s.field("flagmukiHint", &IC::flagmukiHint);
    s.field("flagsfincs", &IC::flagsfincs);
    s.field("flagcrossPaper", &IC::flagcrossPaper);
    s.field("flagcrossArrow", &IC::flagcrossArrow);
    s.field("flagcatSturture", &IC::flagcatSturture);
    s.field("intItem1", &IC::intItem1);
    s.field("intItem2", &IC::intItem2);
    s.field("intItem3", &IC::intItem3);
    s.field("intItem4", &IC::intItem4);
    s.field("intItem5", &IC::intItem5);
    s.field("isKnife", &IC::isKnife);
    s.field("isBioculars", &IC::isBioculars);
    s.field("isDriver", &IC::isDriver);
    s.field("isEmojiHint", &IC::isEmojiHint);
    s.field("isLighter", &IC::isLighter);
    s.field("isKeyRed", &IC::isKeyRed);
    s.field("isKeyBlue", &IC::isKeyBlue);
    s.field("isHummer", &IC::isHummer);
    s.field("isAngo", &IC::isAngo);
    s.field("isICcard", &IC::isICcard);
    s.field("isEarring1", &IC::isEarring1);
    s.field("isEarring2", &IC::isEarring2);
    s.field("isMukiHint", &IC::isMukiHint);
    s.field("isSfincs", &IC::isSfincs);
    s.field("isCrossPaper", &IC::isCrossPaper);
    s.field("isCrossArrow", &IC::isCrossArrow);
    s.field("isCatSturture", &IC::isCatSturture);
    s.field("saveController", &IC::saveController);
    s.field("itemSwitch1", &IC::itemSwitch1);
    s.field("itemSwitch2", &IC::itemSwitch2);
    s.field("itemSwitch3", &IC::itemSwitch3);
    s.field("itemSwitch4", &IC::itemSwitch4);
    s.field("itemCount1", &IC::itemCount1);
    s.field("itemCount2", &IC::itemCount2);
    s.field("itemCount3", &IC::itemCount3);
    s.field("itemCount4", &IC::itemCount4);

    s.op("GetKnife", &IC::GetKnife);
    s.op("GetEarring1", &IC::GetEarring1);
    s.op("GetCrossPaper", &IC::GetCrossPaper);
    s.op("GetBioculars", &IC::GetBioculars);
    s.op("GetLghter", &IC::GetLghter);
    s.op("GetKeyBlue", &IC::GetKeyBlue);
    s.op("GetHummer", &IC::GetHummer);
    s.op("GetEarRing2", &IC::GetEarRing2);
    s.op("GetDriver", &IC::GetDriver);
    s.op("GetKeyRed", &IC::GetKeyRed);
    s.op("GetAngo", &IC::GetAngo);
    s.op("GetCatHint", &IC::GetCatHint);
    s.op("GetCrossArrow", &IC::GetCrossArrow);
    s.op("GetEmojiHint", &IC::GetEmojiHint);
    s.op("GetICcard", &IC::GetICcard);
    s.op("GetCatSatatuer", &IC::GetCatSatatuer);
    s.op("UseKnife", &IC::UseKnife);
    s.op("UseEarring1", &IC::UseEarring1);
    s.op("UseCrossPaper", &IC::UseCrossPaper);
    s.op("UseKeyBlue", &IC::UseKeyBlue);
    s.op("UseHummer", &IC::UseHummer);
    s.op("UseEarRing2", &IC::UseEarRing2);
    s.op("UseDriver", &IC::UseDriver);
    s.op("UseKeyRed", &IC::UseKeyRed);
    s.op("UseEmojiHint", &IC::UseEmojiHint);
    s.op("UseICcard", &IC::UseICcard);
    s.op("UseCatSatatuer", &IC::UseCatSatatuer);
    s.op("UseCrossArrow", &IC::UseCrossArrow);
    s.op("UseItem1", &IC::UseItem1);
    s.op("UseItem2", &IC::UseItem2);
    s.op("UseItem3", &IC::UseItem3);
    s.op("UseItem4", &IC::UseItem4);
    s.op("Call", &IC::Call);
    s.op("ClickItem1", &IC::ClickItem1);
    s.op("ClickItem2", &IC::ClickItem2);
    s.op("ClickItem3", &IC::ClickItem3);
    s.op("ClickItem4", &IC::ClickItem4);
    s.op("SwitchItem1", &IC::SwitchItem1);
    s.op("SwitchItem2", &IC::SwitchItem2);
    s.op("SwitchItem3", &IC::SwitchItem3);
    s.op("SwitchItem4", &IC::SwitchItem4);
}
