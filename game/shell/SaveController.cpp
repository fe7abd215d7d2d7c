#include "shell/SaveController.h"

#include "engine/log.h"
#include "engine/store.h"
#include "shell/ProgressKeys.h"

namespace {

// The sixteen item keys a reset clears, in the order it clears them.
// "SfiSave" is left out: a reset clears it last, on its own.
struct ItemKey {
    // A pointer to member names the field without an object; this->*k.field then reaches it in the
    // running controller, so loading and resetting can share one table.
    int32_t SaveController::*field;
    ProgressKey key;
};
// An item without a row here is neither loaded at the start nor cleared by a reset, even if its
// get and use methods record it.
constexpr ItemKey kItemKeys[] = {
    {&SaveController::flagknifeSave, ProgressKey::KnifeSave},
    {&SaveController::flagbiocularsSave, ProgressKey::BioSave},
    {&SaveController::flagdriverSave, ProgressKey::DriverSave},
    {&SaveController::flagemojiHintSave, ProgressKey::EmojiSave},
    {&SaveController::flaglighterSave, ProgressKey::LighterSave},
    {&SaveController::flagkeyRedSave, ProgressKey::KeyRedSave},
    {&SaveController::flagkeyBlueSave, ProgressKey::KeyBlueSave},
    {&SaveController::flaghummerSave, ProgressKey::HummerSave},
    {&SaveController::flagangoSave, ProgressKey::AngoSave},
    {&SaveController::flagICcardSave, ProgressKey::ICcardSave},
    {&SaveController::flagearring1Save, ProgressKey::Earring1Save},
    {&SaveController::flagearring2Save, ProgressKey::Earring2Save},
    {&SaveController::flagmukiHintSave, ProgressKey::MukiHintSave},
    {&SaveController::flagcrossPaperSave, ProgressKey::CrossPaperSave},
    {&SaveController::flagcrossArrowSave, ProgressKey::CrossArrowSave},
    {&SaveController::flagcatSturtureSave, ProgressKey::CatSave},
};

}  // namespace

void SaveController::OnCreate()
{
    engine::Store& store = engine().Prefs();
    for (const ItemKey& k : kItemKeys) this->*k.field = ReadKey(store, k.key);
    flagsfincsSave = ReadKey(store, ProgressKey::SfiSave);
    // Earlier versions used the knife up on room 8's fish even with room 1's
    // rope still whole, and nothing could cut the rope after that. Such a
    // save reads as the knife held, its fish use done (the earring is the
    // fish's record): the rope's cut then uses it up and saves it so.
    if (flagknifeSave == 3 && ReadKey(store, ProgressKey::IsCut) != 1) flagknifeSave = 1;
}

void SaveController::OnFrame()
{
    if (engine().KeyPressed(engine::Key::Space)) Reset();
}

// An item's state only ever moves on (found, held, used up): a get or use
// that comes late, or out of the story's order, changes nothing. Picking up
// an item already used up would otherwise give it back after a restart.
void SaveController::Record(int32_t& field, ProgressKey key, int32_t value)
{
    // Equal counts as done, so a repeated call writes nothing. With the knife at 3, both GetKnife
    // (1) and UseKnife (2) stop here. Steps may be skipped upwards: UseBio on 0 records 2, and a
    // GetBio after it is ignored.
    if (field >= value) return;
    field = value;
    engine::Store& store = engine().Prefs();
    WriteKey(store, key, value);
    // WriteKey alone waits for the next flush; flushing here puts each step on disk as it happens,
    // not at some later save.
    store.Flush();
}

void SaveController::Reset()
{
    engine::Store& store = engine().Prefs();
    // Writes directly, not through Record, which refuses any value that is not above the present
    // one and so could never return an item to 0.
    for (const ItemKey& k : kItemKeys) {
        this->*k.field = 0;
        WriteKey(store, k.key, 0);
    }
    // These four keys take whatever their fields hold at this moment, unlike the items, which get
    // a plain 0.
    WriteKey(store, ProgressKey::IsGet, inGet);
    WriteKey(store, ProgressKey::IsCut, inCut);
    WriteKey(store, ProgressKey::LeftEar, leftEar);
    WriteKey(store, ProgressKey::RightEar, rightEar);
    flagsfincsSave = 0;
    WriteKey(store, ProgressKey::SfiSave, 0);
    // One flush covers all 21 writes: sixteen items, four room flags and "SfiSave". ResetFlag and
    // the two volumes are not touched.
    store.Flush();
    engine::log::Info("Reset");
}

void SaveController::GetKnife() { Record(flagknifeSave, ProgressKey::KnifeSave, 1); }
void SaveController::GetBio() { Record(flagbiocularsSave, ProgressKey::BioSave, 1); }
void SaveController::GetDriver() { Record(flagdriverSave, ProgressKey::DriverSave, 1); }
void SaveController::GetEmoji() { Record(flagemojiHintSave, ProgressKey::EmojiSave, 1); }
void SaveController::GetLighter() { Record(flaglighterSave, ProgressKey::LighterSave, 1); }
void SaveController::GetKeyRed() { Record(flagkeyRedSave, ProgressKey::KeyRedSave, 1); }
void SaveController::GetKeyBlue() { Record(flagkeyBlueSave, ProgressKey::KeyBlueSave, 1); }
void SaveController::GetHummer() { Record(flaghummerSave, ProgressKey::HummerSave, 1); }
void SaveController::GetAngo() { Record(flagangoSave, ProgressKey::AngoSave, 1); }
void SaveController::GetICcard() { Record(flagICcardSave, ProgressKey::ICcardSave, 1); }
void SaveController::GetEarring1() { Record(flagearring1Save, ProgressKey::Earring1Save, 1); }
void SaveController::GetEarring() { Record(flagearring2Save, ProgressKey::Earring2Save, 1); }
void SaveController::GetMukiHint() { Record(flagmukiHintSave, ProgressKey::MukiHintSave, 1); }
// The exit door can be opened by trying before either of its sheets was
// found. Its use then saves 3, "used, never found", which leaves the sheet
// where it lies (on the bust, in the treasure box) for every view to show;
// a take after that saves 4, "used, then found". Both count as used.
void SaveController::GetCrossPaper()
{
    Record(flagcrossPaperSave, ProgressKey::CrossPaperSave, flagcrossPaperSave == 3 ? 4 : 1);
}
void SaveController::GetCrossArrow()
{
    Record(flagcrossArrowSave, ProgressKey::CrossArrowSave, flagcrossArrowSave == 3 ? 4 : 1);
}
void SaveController::GetCatStature() { Record(flagcatSturtureSave, ProgressKey::CatSave, 1); }
void SaveController::UseKnife() { Record(flagknifeSave, ProgressKey::KnifeSave, 2); }
void SaveController::UseKnife2() { Record(flagknifeSave, ProgressKey::KnifeSave, 3); }
void SaveController::UseBio() { Record(flagbiocularsSave, ProgressKey::BioSave, 2); }
void SaveController::UseDriver() { Record(flagdriverSave, ProgressKey::DriverSave, 2); }
void SaveController::UseEmoji() { Record(flagemojiHintSave, ProgressKey::EmojiSave, 2); }
void SaveController::UseLighter() { Record(flaglighterSave, ProgressKey::LighterSave, 2); }
void SaveController::UseKeyRed() { Record(flagkeyRedSave, ProgressKey::KeyRedSave, 2); }
void SaveController::UseKeyBlue() { Record(flagkeyBlueSave, ProgressKey::KeyBlueSave, 2); }
void SaveController::UseHummer() { Record(flaghummerSave, ProgressKey::HummerSave, 2); }
void SaveController::UseAngo() { Record(flagangoSave, ProgressKey::AngoSave, 2); }
void SaveController::UseICcard() { Record(flagICcardSave, ProgressKey::ICcardSave, 2); }
void SaveController::UseEarring1() { Record(flagearring1Save, ProgressKey::Earring1Save, 2); }
void SaveController::UseEarring() { Record(flagearring2Save, ProgressKey::Earring2Save, 2); }
void SaveController::UseMukiHint() { Record(flagmukiHintSave, ProgressKey::MukiHintSave, 2); }
void SaveController::UseCrossPaper()
{
    Record(flagcrossPaperSave, ProgressKey::CrossPaperSave, flagcrossPaperSave == 0 ? 3 : 2);
}
void SaveController::UseCrossArrow()
{
    Record(flagcrossArrowSave, ProgressKey::CrossArrowSave, flagcrossArrowSave == 0 ? 3 : 2);
}
void SaveController::UseCatStature() { Record(flagcatSturtureSave, ProgressKey::CatSave, 2); }

void SaveController::Describe(engine::Schema<SaveController>& s)
{
    using C = SaveController;
    // Field names and saved names differ, as flagbiocularsSave and "BioSave" do; the link between
    // them is in kItemKeys and the Record calls, not here.
    s.field("flagknifeSave", &C::flagknifeSave);
    s.field("flagbiocularsSave", &C::flagbiocularsSave);
    s.field("flagdriverSave", &C::flagdriverSave);
    s.field("flagemojiHintSave", &C::flagemojiHintSave);
    s.field("flaglighterSave", &C::flaglighterSave);
    s.field("flagkeyRedSave", &C::flagkeyRedSave);
    s.field("flagkeyBlueSave", &C::flagkeyBlueSave);
    s.field("flaghummerSave", &C::flaghummerSave);
    s.field("flagangoSave", &C::flagangoSave);
    s.field("flagICcardSave", &C::flagICcardSave);
    s.field("flagearring1Save", &C::flagearring1Save);
    s.field("flagearring2Save", &C::flagearring2Save);
    s.field("flagmukiHintSave", &C::flagmukiHintSave);
    s.field("flagsfincsSave", &C::flagsfincsSave);
    s.field("flagcrossPaperSave", &C::flagcrossPaperSave);
    s.field("flagcrossArrowSave", &C::flagcrossArrowSave);
    s.field("flagcatSturtureSave", &C::flagcatSturtureSave);
    s.field("inGet", &C::inGet);
    s.field("inCut", &C::inCut);
    s.field("leftEar", &C::leftEar);
    s.field("rightEar", &C::rightEar);

    s.op("GetKnife", &C::GetKnife);
    s.op("GetBio", &C::GetBio);
    s.op("GetDriver", &C::GetDriver);
    s.op("GetEmoji", &C::GetEmoji);
    s.op("GetLighter", &C::GetLighter);
    s.op("GetKeyRed", &C::GetKeyRed);
    s.op("GetKeyBlue", &C::GetKeyBlue);
    s.op("GetHummer", &C::GetHummer);
    s.op("GetAngo", &C::GetAngo);
    s.op("GetICcard", &C::GetICcard);
    s.op("GetEarring1", &C::GetEarring1);
    s.op("GetEarring", &C::GetEarring);
    s.op("GetMukiHint", &C::GetMukiHint);
    s.op("GetCrossPaper", &C::GetCrossPaper);
    s.op("GetCrossArrow", &C::GetCrossArrow);
    s.op("GetCatStature", &C::GetCatStature);
    s.op("UseKnife", &C::UseKnife);
    s.op("UseKnife2", &C::UseKnife2);
    s.op("UseBio", &C::UseBio);
    s.op("UseDriver", &C::UseDriver);
    s.op("UseEmoji", &C::UseEmoji);
    s.op("UseLighter", &C::UseLighter);
    s.op("UseKeyRed", &C::UseKeyRed);
    s.op("UseKeyBlue", &C::UseKeyBlue);
    s.op("UseHummer", &C::UseHummer);
    s.op("UseAngo", &C::UseAngo);
    s.op("UseICcard", &C::UseICcard);
    s.op("UseEarring1", &C::UseEarring1);
    s.op("UseEarring", &C::UseEarring);
    s.op("UseMukiHint", &C::UseMukiHint);
    s.op("UseCrossPaper", &C::UseCrossPaper);
    s.op("UseCrossArrow", &C::UseCrossArrow);
    s.op("UseCatStature", &C::UseCatStature);
    s.op("Reset", &C::Reset);
}
