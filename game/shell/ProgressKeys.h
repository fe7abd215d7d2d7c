#pragma once
// Every key of the saved progress, spelled once. Controllers read and write
// the store only through these, so a misspelt key does not build, and the
// saved format is this one table.
#include <cstdint>

#include "engine/store.h"

enum class ProgressKey {
    KnifeSave,
    BioSave,
    DriverSave,
    EmojiSave,
    LighterSave,
    KeyRedSave,
    KeyBlueSave,
    HummerSave,
    AngoSave,
    ICcardSave,
    Earring1Save,
    Earring2Save,
    MukiHintSave,
    SfiSave,
    CrossPaperSave,
    CrossArrowSave,
    CatSave,
    IsGet,      // room 1: the binoculars are off the wall
    IsCut,      // room 1: the cabinet's rope is cut
    LeftEar,    // room 5: an earring hangs on the bust's left ear
    RightEar,   // room 5: ... and on its right
    ResetFlag,  // the title may start the new game it has just wiped for
    // The player's settings, not progress: a new game leaves them alone.
    // 1 + the slider's position in thousandths, so that 0, a key never
    // written, is told apart from a slider pulled all the way down.
    MusicVolume,
    EffectsVolume,
};

// The last key: a loop over every key runs from 0 to this one.
inline constexpr ProgressKey kLastProgressKey = ProgressKey::EffectsVolume;

// The name the key is saved under ("KnifeSave").
const char* KeyName(ProgressKey key);

// The values the game ever saves under the key.
engine::ValueRange KeyRange(ProgressKey key);
// Every key with its range: what the store may keep from a damaged save.
engine::SalvageRanges SaveRanges();

// A key never written reads 0.
int32_t ReadKey(const engine::Store& store, ProgressKey key);
// Writes the value; it reaches the disk with the next flush.
void WriteKey(engine::Store& store, ProgressKey key, int32_t value);
