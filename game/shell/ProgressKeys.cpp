#include "shell/ProgressKeys.h"

#include "engine/store.h"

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
    return "?";
}

int32_t ReadKey(const engine::Store& store, ProgressKey key) { return store.GetInt(KeyName(key)); }

void WriteKey(engine::Store& store, ProgressKey key, int32_t value) { store.SetInt(KeyName(key), value); }
