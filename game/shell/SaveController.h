#pragma once
#include "engine/controller.h"
#include "shell/ProgressKeys.h"

// The saved progress: one integer per item (0 not found, 1 held, 2 used up;
// the knife goes on to 3, and the exit door's two sheets have 3 and 4 for a
// use before they were found, see the .cpp), mirrored in public fields that
// every room reads after start-up. Each get or use that moves an item on writes its key and
// flushes at once, so a kill of the app loses nothing; none moves one back.
// Reset clears the progress for a new game.
class SaveController : public engine::Controller {
public:
    int32_t flagknifeSave = 0;
    int32_t flagbiocularsSave = 0;
    int32_t flagdriverSave = 0;
    int32_t flagemojiHintSave = 0;
    int32_t flaglighterSave = 0;
    int32_t flagkeyRedSave = 0;
    int32_t flagkeyBlueSave = 0;
    int32_t flaghummerSave = 0;
    int32_t flagangoSave = 0;
    int32_t flagICcardSave = 0;
    int32_t flagearring1Save = 0;
    int32_t flagearring2Save = 0;
    int32_t flagmukiHintSave = 0;
    int32_t flagsfincsSave = 0;
    int32_t flagcrossPaperSave = 0;
    int32_t flagcrossArrowSave = 0;
    int32_t flagcatSturtureSave = 0;
    // Scene settings written by a reset (expected 0); nothing assigns them.
    int32_t inGet = 0;
    int32_t inCut = 0;
    int32_t leftEar = 0;
    int32_t rightEar = 0;

    void GetKnife();
    void GetBio();
    void GetDriver();
    void GetEmoji();
    void GetLighter();
    void GetKeyRed();
    void GetKeyBlue();
    void GetHummer();
    void GetAngo();
    void GetICcard();
    void GetEarring1();
    void GetEarring();
    void GetMukiHint();
    void GetCrossPaper();
    void GetCrossArrow();
    void GetCatStature();
    void UseKnife();
    void UseKnife2();
    void UseBio();
    void UseDriver();
    void UseEmoji();
    void UseLighter();
    void UseKeyRed();
    void UseKeyBlue();
    void UseHummer();
    void UseAngo();
    void UseICcard();
    void UseEarring1();
    void UseEarring();
    void UseMukiHint();
    void UseCrossPaper();
    void UseCrossArrow();
    void UseCatStature();
    void Reset();

    void OnCreate() override;
    void OnFrame() override;

    static void Describe(engine::Schema<SaveController>& s);

private:
    void Record(int32_t& field, ProgressKey key, int32_t value);
};
