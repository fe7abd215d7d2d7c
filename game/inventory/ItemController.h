#pragma once
#include <array>

#include "engine/controller.h"

class SaveController;

// The four-slot item bar at the bottom of the play screen. Each item has a
// fixed slot; get operations put it in, use operations take it out, and a
// tap on a slot selects its item (the choice flags the rooms test), shows
// its close-up, and closes it again. At start-up the bar is rebuilt from the
// saved progress. Two held items can share a slot when they are found out
// of the story's order: the slot shows one, a small switch on its corner
// counts them and brings the other forward (see the top of
// ItemController.cpp).
class ItemController : public engine::Controller {
public:
    engine::Object* item1 = nullptr;
    engine::Object* item2 = nullptr;
    engine::Object* item3 = nullptr;
    engine::Object* item4 = nullptr;
    engine::Object* item5 = nullptr;
    engine::Button* itemButton1 = nullptr;
    engine::Button* itemButton2 = nullptr;
    engine::Button* itemButton3 = nullptr;
    engine::Button* itemButton4 = nullptr;
    engine::Button* itemButton5 = nullptr;
    engine::Outline* itemOutline1 = nullptr;
    engine::Outline* itemOutline2 = nullptr;
    engine::Outline* itemOutline3 = nullptr;
    engine::Outline* itemOutline4 = nullptr;
    engine::Outline* itemOutline5 = nullptr;
    engine::Image* itemImage1 = nullptr;
    engine::Image* itemImage2 = nullptr;
    engine::Image* itemImage3 = nullptr;
    engine::Image* itemImage4 = nullptr;
    engine::Image* itemImage5 = nullptr;

    engine::Object* expandknife = nullptr;
    engine::Object* expandbioculars = nullptr;
    engine::Object* expanddriver = nullptr;
    engine::Object* expandemojiHint = nullptr;
    engine::Object* expandlighter = nullptr;
    engine::Object* expandkeyRed = nullptr;
    engine::Object* expandkeyBlue = nullptr;
    engine::Object* expandhummer = nullptr;
    engine::Object* expandango = nullptr;
    engine::Object* expandICcard = nullptr;
    engine::Object* expandearring1 = nullptr;
    engine::Object* expandearring2 = nullptr;
    engine::Object* expandmukiHint = nullptr;
    engine::Object* expandsfincs = nullptr;
    engine::Object* expandcrossPaper = nullptr;
    engine::Object* expandcrossArrow = nullptr;
    engine::Object* expandcatSturture = nullptr;

    engine::Sprite spriteknife;
    engine::Sprite spritebioculars;
    engine::Sprite spritedriver;
    engine::Sprite spriteemojiHint;
    engine::Sprite spritelighter;
    engine::Sprite spritekeyRed;
    engine::Sprite spritekeyBlue;
    engine::Sprite spritehummer;
    engine::Sprite spriteango;
    engine::Sprite spriteICcard;
    engine::Sprite spriteearring1;
    engine::Sprite spriteearring2;
    engine::Sprite spritemukiHint;
    engine::Sprite spritesfincs;
    engine::Sprite spritecrossPaper;
    engine::Sprite spritecrossArrow;
    engine::Sprite spritecatSturture;

    bool flagknife = false;
    bool flagbioculars = false;
    bool flagdriver = false;
    bool flagemojiHint = false;
    bool flaglighter = false;
    bool flagkeyRed = false;
    bool flagkeyBlue = false;
    bool flaghummer = false;
    bool flagango = false;
    bool flagICcard = false;
    bool flagearring1 = false;
    bool flagearring2 = false;
    bool flagmukiHint = false;
    bool flagsfincs = false;
    bool flagcrossPaper = false;
    bool flagcrossArrow = false;
    bool flagcatSturture = false;

    int32_t intItem1 = 0;
    int32_t intItem2 = 0;
    int32_t intItem3 = 0;
    int32_t intItem4 = 0;
    int32_t intItem5 = 0;

private:
    bool expandFlag = false;
    bool isChooseItem = false;

public:
    bool isKnife = false;
    bool isBioculars = false;
    bool isDriver = false;
    bool isEmojiHint = false;
    bool isLighter = false;
    bool isKeyRed = false;
    bool isKeyBlue = false;
    bool isHummer = false;
    bool isAngo = false;
    bool isICcard = false;
    bool isEarring1 = false;
    bool isEarring2 = false;
    bool isMukiHint = false;
    bool isSfincs = false;
    bool isCrossPaper = false;
    bool isCrossArrow = false;
    bool isCatSturture = false;

    SaveController* saveController = nullptr;
    // The switch on a slot's corner, shown while the slot holds more than
    // one item, and its count.
    engine::Object* itemSwitch1 = nullptr;
    engine::Object* itemSwitch2 = nullptr;
    engine::Object* itemSwitch3 = nullptr;
    engine::Object* itemSwitch4 = nullptr;
    engine::Text* itemCount1 = nullptr;
    engine::Text* itemCount2 = nullptr;
    engine::Text* itemCount3 = nullptr;
    engine::Text* itemCount4 = nullptr;

    void GetKnife();
    void GetEarring1();
    void GetCrossPaper();
    void GetBioculars();
    void GetLghter();
    void GetKeyBlue();
    void GetHummer();
    void GetEarRing2();
    void GetDriver();
    void GetKeyRed();
    void GetAngo();
    void GetCatHint();
    void GetCrossArrow();
    void GetEmojiHint();
    void GetICcard();
    void GetCatSatatuer();

    void UseKnife();
    void UseEarring1();
    void UseCrossPaper();
    void UseKeyBlue();
    void UseHummer();
    void UseEarRing2();
    void UseDriver();
    void UseKeyRed();
    void UseEmojiHint();
    void UseICcard();
    void UseCatSatatuer();
    void UseCrossArrow();

    void UseItem1();
    void UseItem2();
    void UseItem3();
    void UseItem4();

    void Call();

    void ClickItem1();
    void ClickItem2();
    void ClickItem3();
    void ClickItem4();

    void SwitchItem1();
    void SwitchItem2();
    void SwitchItem3();
    void SwitchItem4();

    void OnStart() override;

    // Read-only views of private state, for tests.
    bool IsChooseItem() const { return isChooseItem; }
    // The slot shows, for a moment, an item found after it was used up.
    bool Flashing(int slot) const { return flashing[size_t(slot)]; }

    static void Describe(engine::Schema<ItemController>& s);

    // One row of the bar's item table: slot, flags, close-up, picture and
    // saved state.
    struct Item;

private:
    static constexpr size_t kItemCount = 17;
    // Held by the bar, whether or not its slot shows it now; one per row of
    // the item table.
    std::array<bool, kItemCount> held{};
    // Per slot (1 to 4), the row brought forward by the last pick-up or
    // switch; -1 when none was.
    std::array<int, 5> front{-1, -1, -1, -1, -1};
    std::array<bool, 5> flashing{};

    struct SlotParts {
        int32_t* state;
        engine::Outline* outline;
        engine::Image* image;
        engine::Button* button;
        engine::Object* switcher;
        engine::Text* count;
    };
    SlotParts Slot(int n);
    void Get(bool ItemController::*present);
    void Use(bool ItemController::*present);
    void Show(int slot);
    void Release(int slot);
    void ClickItem(int slot);
    void Select(int slot);
    void SwitchItem(int slot);
    void EndFlash();
    const Item* CurrentItem(int slot, bool choosableOnly) const;
    void HideAllCloseUps();
};
