/*
 * Ties each progress key to the name it is stored under and to its range of values. ReadKey and
 * WriteKey go through KeyName to reach the store, and SaveRanges joins both tables into one map by
 * name.
 */
#include "shell/ProgressKeys.h"

#include "engine/store.h"

// The name is what gets stored, not the enumerator's number, so keys can be reordered without
// touching old saves. A changed string leaves the old value unread, and the key then reads 0.
const char* KeyName(ProgressKey key)
{
    switch (key) {
    case ProgressKey::KnifeSave: return "KnifeSave";
    case ProgressKey::BioSave: return "BioSave";
    case ProgressKey::DriverSave: return "DriverSave";
    case ProgressKey::EmojiSave: return "EmojiSave";
    case ProgressKey::LighterSave: return "LighterSave";
    case ProgressKey::KeyRedSave: return "KeyRedSave";
    case ProgressKey::KeyBlueSave: return "KeyBlueSave";
    case ProgressKey::HummerSave: return "HummerSave";
    case ProgressKey::AngoSave: return "AngoSave";
    case ProgressKey::ICcardSave: return "ICcardSave";
    case ProgressKey::Earring1Save: return "Earring1Save";
    case ProgressKey::Earring2Save: return "Earring2Save";
    case ProgressKey::MukiHintSave: return "MukiHintSave";
    case ProgressKey::SfiSave: return "SfiSave";
    case ProgressKey::CrossPaperSave: return "CrossPaperSave";
    case ProgressKey::CrossArrowSave: return "CrossArrowSave";
    case ProgressKey::CatSave: return "CatSave";
    case ProgressKey::IsGet: return "IsGet";
    case ProgressKey::IsCut: return "IsCut";
    case ProgressKey::LeftEar: return "LeftEar";
    case ProgressKey::RightEar: return "RightEar";
    case ProgressKey::ResetFlag: return "ResetFlag";
    case ProgressKey::MusicVolume: return "MusicVolume";
    case ProgressKey::EffectsVolume: return "EffectsVolume";
    }
    // Reached only by a number that is no enumerator.
    return "?";
}

engine::ValueRange KeyRange(ProgressKey key)
{
    switch (key) {
    // 1 carried, 2 used on the rope (still carried), 3 used up on the fish.
    case ProgressKey::KnifeSave: return {0, 3};
    // Flags: set or not.
    case ProgressKey::SfiSave:
    case ProgressKey::IsGet:
    case ProgressKey::IsCut:
    case ProgressKey::LeftEar:
    case ProgressKey::RightEar:
    case ProgressKey::ResetFlag: return {0, 1};
    // Items: 1 found, 2 used up.
    case ProgressKey::BioSave:
    case ProgressKey::DriverSave:
    case ProgressKey::EmojiSave:
    case ProgressKey::LighterSave:
    case ProgressKey::KeyRedSave:
    case ProgressKey::KeyBlueSave:
    case ProgressKey::HummerSave:
    case ProgressKey::AngoSave:
    case ProgressKey::ICcardSave:
    case ProgressKey::Earring1Save:
    case ProgressKey::Earring2Save:
    case ProgressKey::MukiHintSave:
    case ProgressKey::CrossPaperSave:
    case ProgressKey::CrossArrowSave:
    case ProgressKey::CatSave: return {0, 2};
    // Volumes: 1 + the slider's position in thousandths; 0 never set.
    case ProgressKey::MusicVolume:
    // A slider at 0.5 is 1 + 500 = 501; the bottom is 1 and the top 1001.
    case ProgressKey::EffectsVolume: return {0, 1001};
    }
    return {0, 0};
}

engine::SalvageRanges SaveRanges()
{
    engine::SalvageRanges ranges;
    // The casts need the enumerators to run from 0 without gaps, and a key placed after
    // kLastProgressKey would get no range.
    for (int k = 0; k <= int(kLastProgressKey); ++k) ranges[KeyName(ProgressKey(k))] = KeyRange(ProgressKey(k));
    return ranges;
}

int32_t ReadKey(const engine::Store& store, ProgressKey key) { return store.GetInt(KeyName(key)); }

// The flush is left to the caller, so a reset can write its 21 keys and flush once.
void WriteKey(engine::Store& store, ProgressKey key, int32_t value) { store.SetInt(KeyName(key), value); }
