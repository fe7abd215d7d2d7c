#include "inventory/ItemController.h"

#include "shell/SaveController.h"

#include <iterator>

// One row per item, in the slot's lookup order: the first present item of a
// slot is the one it shows, selects and opens.
struct ItemController::Item {
    int slot;
    bool ItemController::*present;
    bool ItemController::*chosen;
    bool choosable;  // selecting the slot makes it the chosen item
    engine::Object* ItemController::*closeUp;
};

namespace {

using IC = ItemController;

constexpr IC::Item kItems[] = {
    {1, &IC::flagknife, &IC::isKnife, true, &IC::expandknife},
    {1, &IC::flagearring1, &IC::isEarring1, true, &IC::expandearring1},
    {1, &IC::flagcrossPaper, &IC::isCrossPaper, false, &IC::expandcrossPaper},
    {2, &IC::flagbioculars, &IC::isBioculars, true, &IC::expandbioculars},
    {2, &IC::flaglighter, &IC::isLighter, true, &IC::expandlighter},
    {2, &IC::flagkeyBlue, &IC::isKeyBlue, true, &IC::expandkeyBlue},
    {2, &IC::flaghummer, &IC::isHummer, true, &IC::expandhummer},
    {2, &IC::flagearring2, &IC::isEarring2, true, &IC::expandearring2},
    {3, &IC::flagdriver, &IC::isDriver, true, &IC::expanddriver},
    {3, &IC::flagkeyRed, &IC::isKeyRed, true, &IC::expandkeyRed},
    {3, &IC::flagango, &IC::isAngo, false, &IC::expandango},
    {3, &IC::flagmukiHint, &IC::isMukiHint, false, &IC::expandmukiHint},
    {3, &IC::flagcrossArrow, &IC::isCrossArrow, false, &IC::expandcrossArrow},
    {4, &IC::flagemojiHint, &IC::isEmojiHint, true, &IC::expandemojiHint},
    {4, &IC::flagICcard, &IC::isICcard, true, &IC::expandICcard},
    {4, &IC::flagsfincs, &IC::isSfincs, false, &IC::expandsfincs},
    {4, &IC::flagcatSturture, &IC::isCatSturture, true, &IC::expandcatSturture},
};

const IC::Item* Items(size_t& count)
{
    count = std::size(kItems);
    return kItems;
}

}  // namespace

ItemController::SlotParts ItemController::Slot(int n)
{
    switch (n) {
    case 1: return {&intItem1, itemOutline1, itemImage1, itemButton1};
    case 2: return {&intItem2, itemOutline2, itemImage2, itemButton2};
    case 3: return {&intItem3, itemOutline3, itemImage3, itemButton3};
    default: return {&intItem4, itemOutline4, itemImage4, itemButton4};
    }
}

void ItemController::Put(int slot, const engine::Sprite& sprite)
{
    SlotParts p = Slot(slot);
    p.image->SetSprite(sprite);
    p.button->SetEnabled(true);
}

void ItemController::Take(int slot)
{
    SlotParts p = Slot(slot);
    p.image->SetSprite({});
    p.button->SetEnabled(false);
}

void ItemController::Release(int slot)
{
    SlotParts p = Slot(slot);
    *p.state = 0;
    p.outline->SetEnabled(false);
}

void ItemController::GetKnife() { flagknife = true; Put(1, spriteknife); }
void ItemController::GetEarring1() { flagearring1 = true; Put(1, spriteearring1); }
void ItemController::GetCrossPaper() { flagcrossPaper = true; Put(1, spritecrossPaper); }
void ItemController::GetBioculars() { flagbioculars = true; Put(2, spritebioculars); }
void ItemController::GetLghter() { flaglighter = true; flagbioculars = false; Put(2, spritelighter); }
void ItemController::GetKeyBlue() { flagkeyBlue = true; flaglighter = false; Put(2, spritekeyBlue); }
void ItemController::GetHummer() { flaghummer = true; Put(2, spritehummer); }
void ItemController::GetEarRing2() { flagearring2 = true; Put(2, spriteearring2); }
void ItemController::GetDriver() { flagdriver = true; Put(3, spritedriver); }
void ItemController::GetKeyRed() { flagkeyRed = true; flagdriver = false; Put(3, spritekeyRed); }
void ItemController::GetAngo() { flagango = true; flagkeyRed = false; Put(3, spriteango); }
void ItemController::GetCatHint() { flagmukiHint = true; flagango = false; Put(3, spritemukiHint); }
void ItemController::GetCrossArrow() { flagcrossArrow = true; flagmukiHint = false; Put(3, spritecrossArrow); }
void ItemController::GetEmojiHint() { flagemojiHint = true; Put(4, spriteemojiHint); }
void ItemController::GetICcard() { flagICcard = true; Put(4, spriteICcard); }
void ItemController::GetCatSatatuer() { flagcatSturture = true; Put(4, spritecatSturture); }

void ItemController::UseKnife() { flagknife = false; Take(1); UseItem1(); }
void ItemController::UseEarring1() { flagearring1 = false; Take(1); isEarring1 = false; UseItem1(); }
void ItemController::UseCrossPaper() { flagcrossPaper = false; Take(1); UseItem1(); }
void ItemController::UseKeyBlue() { Take(2); flagkeyBlue = false; }
void ItemController::UseHummer() { flaghummer = false; Take(2); UseItem2(); }
void ItemController::UseEarRing2() { flagearring2 = false; Take(2); isEarring2 = false; UseItem2(); }
void ItemController::UseDriver() { flagdriver = false; Take(3); UseItem3(); }
void ItemController::UseKeyRed() { flagkeyRed = false; Take(3); }
void ItemController::UseEmojiHint() { flagemojiHint = false; Take(4); }
void ItemController::UseICcard() { flagICcard = false; Take(4); UseItem4(); }
void ItemController::UseCatSatatuer() { flagcatSturture = false; Take(4); UseItem4(); }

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
}

void ItemController::OnStart()
{
    // Later items of a slot come later here, so each slot ends up showing
    // the last item of its chain that the progress says is held.
    using Op = void (ItemController::*)();
    struct Step {
        int32_t SaveController::*saved;
        Op one, two, three;
    };
    const Step steps[] = {
        {&SaveController::flagknifeSave, &IC::GetKnife, &IC::GetKnife, &IC::UseKnife},
        {&SaveController::flagbiocularsSave, &IC::GetBioculars, nullptr, nullptr},
        {&SaveController::flagdriverSave, &IC::GetDriver, &IC::UseDriver, nullptr},
        {&SaveController::flagemojiHintSave, &IC::GetEmojiHint, &IC::UseEmojiHint, nullptr},
        {&SaveController::flaglighterSave, &IC::GetLghter, nullptr, nullptr},
        {&SaveController::flagkeyRedSave, &IC::GetKeyRed, &IC::UseKeyRed, nullptr},
        {&SaveController::flagkeyBlueSave, &IC::GetKeyBlue, &IC::UseKeyBlue, nullptr},
        {&SaveController::flaghummerSave, &IC::GetHummer, &IC::UseHummer, nullptr},
        {&SaveController::flagangoSave, &IC::GetAngo, nullptr, nullptr},
        {&SaveController::flagICcardSave, &IC::GetICcard, &IC::UseICcard, nullptr},
        {&SaveController::flagearring1Save, &IC::GetEarring1, &IC::UseEarring1, nullptr},
        {&SaveController::flagearring2Save, &IC::GetEarRing2, &IC::UseEarRing2, nullptr},
        {&SaveController::flagmukiHintSave, &IC::GetCatHint, nullptr, nullptr},
        {&SaveController::flagcrossPaperSave, &IC::GetCrossPaper, &IC::UseCrossPaper, nullptr},
        {&SaveController::flagcrossArrowSave, &IC::GetCrossArrow, nullptr, nullptr},
        {&SaveController::flagcatSturtureSave, &IC::GetCatSatatuer, &IC::UseCatSatatuer, nullptr},
    };
    for (const Step& s : steps) {
        int32_t v = saveController->*s.saved;
        Op op = v == 1 ? s.one : v == 2 ? s.two : v == 3 ? s.three : nullptr;
        if (op) (this->*op)();
    }
}

const ItemController::Item* ItemController::CurrentItem(int slot, bool choosableOnly) const
{
    size_t n = 0;
    for (const Item* it = Items(n); n--; ++it)
        if (it->slot == slot && (!choosableOnly || it->choosable) && this->*it->present) return it;
    return nullptr;
}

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
    case 0: {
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
        break;
    }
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
            (this->*it->closeUp)->Hide();
            expandFlag = false;
            isChooseItem = false;
            if (it->choosable) this->*it->chosen = false;
        }
        break;
    }
    default: break;
    }
}

void ItemController::ClickItem1() { ClickItem(1); }
void ItemController::ClickItem2() { ClickItem(2); }
void ItemController::ClickItem3() { ClickItem(3); }
void ItemController::ClickItem4() { ClickItem(4); }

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
    s.op("UseItem1", &IC::UseItem1);
    s.op("UseItem2", &IC::UseItem2);
    s.op("UseItem3", &IC::UseItem3);
    s.op("UseItem4", &IC::UseItem4);
    s.op("Call", &IC::Call);
    s.op("ClickItem1", &IC::ClickItem1);
    s.op("ClickItem2", &IC::ClickItem2);
    s.op("ClickItem3", &IC::ClickItem3);
    s.op("ClickItem4", &IC::ClickItem4);
}
