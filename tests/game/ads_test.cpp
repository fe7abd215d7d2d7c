// The adverts through the local stand-in, played by taps on the real scene:
// the rewarded video behind the hint, the title's advert and the banners.
#include <algorithm>
#include <string>
#include <vector>

#include "core/layout.h"
#include "engine/log.h"
#include "shell/MenuController.h"
#include "support/game_fixture.h"

namespace {

using engine::StandInMode;
using testing_support::GameTest;

// The hint a game with nothing collected yet must give: the tests that compare it go from Continue
// straight to the menu.
const char* const kFirstHint = "何か切れるものを\n見つけよう";
const char* const kClose = "Adverts/Card/Frame/Close";

class AdsTest : public GameTest {
public:
    // Any advert mode has to be set before this call, since it opens the game itself. It ends on
    // the offer, with Watch not yet tapped.
    void OpenTheHintOffer()
    {
        Open();
        Continue();
        Seconds(1);
        Tap("Play/UI/MenuButton");
        Tap("Menu/Card/Hint");
    }

    // Watches whatever video comes to its end and closes it; stops when the
    // hint is up, or after twenty seconds.
    void WatchUntilTheHint()
    {
        // Running out of turns is no failure here, so the caller has to check that the hint is up.
        for (int i = 0; i < 400 && !Shown("Hint"); ++i) {
            // Closing any sooner would forfeit the reward. Once the card is gone the loop just
            // runs frames, which is how a reward that comes after the close still gets its time.
            if (Shown("Adverts/Card") && At("Adverts/Card/Frame/Countdown").text()->Get() == "報酬を受け取れます")
                Tap(kClose);
            else
                Frames(1);
        }
        // Lets anything still on its way, such as a second reward, land before the caller's
        // checks.
        Frames(2);
    }

    // Needs the hint to be up. The panels lie on one another, hint over offer over menu, so they
    // are closed from the top down.
    void CloseTheMenuFromTheHint()
    {
        Tap("Hint/Card/Back");
        Tap("HintOffer/Card/Back");
        Tap("Menu/Card/Close");
        EXPECT_FALSE(Shown("Menu"));
        EXPECT_FALSE(Shown("HintOffer"));
        EXPECT_FALSE(Shown("Hint"));
        // The controller's number is 2 while the hint is up and must be back at 0 here. A leftover
        // value would mean the menu is closed only in looks.
        EXPECT_EQ(Controller<MenuController>("MenuController").inta, 0);
        EXPECT_TRUE(TryTap("Play/UI/LeftButton").ok) << "the game can be played on";
    }

    // Turns the object's box, centred on its own origin, into a rectangle with its corner at the
    // least x and y. Taking min and abs keeps it right when an object is mirrored: 100 x 40 at
    // (540, 80) with x scale -1 gives corners (590, 60) and (490, 100), hence {490, 60, 100, 40}.
    // Two opposite corners are enough only for objects turned by whole quarter turns.
    static engine::Rect WorldRect(const engine::Object& o)
    {
        engine::Affine m = engine::WorldTransform(o);
        engine::Vec2 a = m.Apply({-o.Size().x / 2, -o.Size().y / 2});
        engine::Vec2 b = m.Apply({o.Size().x / 2, o.Size().y / 2});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    // Strict comparisons, so touching edges do not count: a control starting at y 160 is clear of
    // a banner that ends at 160.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b)
    {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

TEST_F(AdsTest, EveryWayTheVideoCanGoEndsWithTheHintAndAMenuThatCloses)
{
    struct Case {
        const char* what;
        StandInMode mode;
        bool closeEarlyFirst;
        bool withoutVideo;  // the hint came with the line saying so
    };
    const std::vector<Case> cases = {
        {"a video fills", StandInMode::Fill, false, false},
        {"no video to be had", StandInMode::NoFill, false, true},
        {"every showing fails", StandInMode::FailToShow, false, true},
        {"the video is slower than the player's patience", StandInMode::SlowFill, false, true},
        {"closed before its end, then watched", StandInMode::Fill, true, false},
        {"the reward comes after the close", StandInMode::LateReward, false, false},
        {"the reward comes twice", StandInMode::DoubleReward, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Set after Fresh and before the game opens, so that requests made from the first frame on
        // meet this mode.
        ads->SetMode(c.mode);
        // Makes the same taps without OpenTheHintOffer's one-second pause, giving the slow video
        // no head start before Watch is tapped.
        if (c.mode == StandInMode::SlowFill) {
            Open();
            Continue();
            Tap("Play/UI/MenuButton");
            Tap("Menu/Card/Hint");
        } else {
            OpenTheHintOffer();
        }
        Tap("HintOffer/Card/Watch");
        if (c.closeEarlyFirst) {
            // Two frames fall far short of the countdown's end, so this close earns nothing and
            // the offer must stay up for a second try.
            Frames(2);
            Tap(kClose);
            Frames(2);
            EXPECT_FALSE(Shown("Hint")) << "no reward for a video closed early";
            ASSERT_TRUE(Shown("HintOffer"));
            Tap("HintOffer/Card/Watch");
        }
        // Without a video the hint does not come at the tap: the offer first shows its loading
        // label, and the hint follows during the frames run below.
        if (c.withoutVideo) {
            EXPECT_EQ(At("HintOffer/Card/Watch/Label").text()->Get(), "読み込み中…");
        }
        WatchUntilTheHint();
        ASSERT_TRUE(Shown("Hint"));
        EXPECT_FALSE(Shown("Adverts/Card"));
        EXPECT_EQ(At("Hint/Card/HintText").text()->Get(), kFirstHint);
        EXPECT_EQ(Shown("Hint/Card/NoAdNote"), c.withoutVideo);
        EXPECT_EQ(Controller<MenuController>("MenuController").inta, 2);
        // Read while the hint is up: the label must already have left its loading text, ready for
        // the next offer.
        EXPECT_EQ(At("HintOffer/Card/Watch/Label").text()->Get(), "動画を見る");
        CloseTheMenuFromTheHint();
    }
}

TEST_F(AdsTest, TheVideoCoversEverythingAndCountsDown)
{
    ads->SetMode(StandInMode::Fill);
    OpenTheHintOffer();
    Tap("HintOffer/Card/Watch");
    Frames(2);
    ASSERT_TRUE(Shown("Adverts/Card"));
    EXPECT_EQ(At("Adverts/Card/Frame/Heading").text()->Get(), "広告（テスト）");
    EXPECT_EQ(At("Adverts/Card/Frame/Countdown").text()->Get(), "あと5秒");
    EXPECT_EQ(At("Adverts/Card/Frame/Kind").text()->Get(), "最後まで見るとヒントがもらえます") << "the scene's words";
    EXPECT_FALSE(TryTap("HintOffer/Card/Back").ok) << "nothing under the video takes taps";
    // One second past the five of the countdown.
    Seconds(6);
    EXPECT_EQ(At("Adverts/Card/Frame/Countdown").text()->Get(), "報酬を受け取れます");
    // The back key closes the video, as a phone's Back does.
    runtime->InjectKey(engine::Key::Escape);
    Frames(3);
    EXPECT_TRUE(Shown("Hint"));
    EXPECT_EQ(At("Hint/Card/RewardCount").text()->Get(), "1");
}

// The offer says what its control does: a video where adverts answer, the
// hint at once where there are none (a player's default).
TEST_F(AdsTest, TheOfferPromisesAVideoOnlyWhereAdvertsAnswer)
{
    struct Case {
        StandInMode mode;
        const char* message;
        const char* watch;
    };
    // NoFill promises a video just as Fill does: the wording depends on whether adverts are on at
    // all, not on whether a video can be had.
    const Case cases[] = {
        {StandInMode::Off, "いまの進み具合に合った\nヒントを表示します", "ヒントを見る"},
        {StandInMode::Fill, "短い動画を見ると\nいまの進み具合に合った\nヒントが表示されます", "動画を見る"},
        {StandInMode::NoFill, "短い動画を見ると\nいまの進み具合に合った\nヒントが表示されます", "動画を見る"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Fresh();
        ads->SetMode(c.mode);
        OpenTheHintOffer();
        EXPECT_EQ(At("HintOffer/Card/Message").text()->Get(), c.message);
        EXPECT_EQ(At("HintOffer/Card/Watch/Label").text()->Get(), c.watch);
        Restart();
    }
}

TEST_F(AdsTest, AWatchTapWithoutAdvertsInTheRunGivesTheHint)
{
    // No mode is set, so this is the run as it starts by default. One frame after the tap is
    // enough, and the note about a missing video stays away because none was promised.
    OpenTheHintOffer();
    Tap("HintOffer/Card/Watch");
    Frames(1);
    EXPECT_TRUE(Shown("Hint"));
    EXPECT_FALSE(Shown("Hint/Card/NoAdNote"));
    CloseTheMenuFromTheHint();
}

TEST_F(AdsTest, TheTitlesAdvertShowsOncePerVisitAndLeavesTheButtonsReachable)
{
    ads->SetMode(StandInMode::Fill);
    Open();
    Seconds(1);
    ASSERT_TRUE(Shown("Adverts/Card"));
    EXPECT_FALSE(TryTap("Title/Continue").ok);
    Tap(kClose);
    // Well beyond the single second in which the first advert appeared, so a repeat within the
    // same visit would show.
    Seconds(3);
    EXPECT_FALSE(Shown("Adverts/Card")) << "the next advert waits for the next visit";
    const auto& lines = engine::log::Lines();
    // Counts only lines equal to the whole text, so a longer line containing it would not add to
    // the number.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "まだ読み込みができていない"), 1)
        << "once for the first request; none while the title's advert is spent";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HandleAdClosed event received"), 1);

    Continue();
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    Frames(2);
    EXPECT_TRUE(Shown("Adverts/Card")) << "a new visit of the title";
    Tap(kClose);
    Frames(2);
    // Works only if the close has freed the title's buttons, which the advert had blocked above.
    Tap("Title/Continue");
    EXPECT_TRUE(Shown("Play/UI"));
}

TEST_F(AdsTest, TheTitlesAdvertNeverComesOverADialogThePlayerOpened)
{
    ads->SetMode(StandInMode::Fill);
    Open();
    // Tapped straight after opening, before the advert has had its second to appear, so the dialog
    // is there first.
    Tap("Title/NewGame");
    Seconds(2);
    EXPECT_FALSE(Shown("Adverts/Card"));
    // Declining must not bring the held-back advert on either.
    Tap("Title/ResetPanel/Dialog/No");
    Seconds(2);
    EXPECT_FALSE(Shown("Adverts/Card"));
    Continue();
}

TEST_F(AdsTest, BannersStayInTheirBandsAndCoverNoControl)
{
    ads->SetMode(StandInMode::Fill);
    Open();
    EXPECT_FALSE(Shown("Adverts/TopBanner")) << "banners come with play";
    Continue();
    Seconds(1);
    ASSERT_TRUE(Shown("Adverts/TopBanner"));
    ASSERT_TRUE(Shown("Adverts/BottomBanner"));
    const engine::Rect top = WorldRect(At("Adverts/TopBanner"));
    const engine::Rect bottom = WorldRect(At("Adverts/BottomBanner"));
    EXPECT_GE(top.y, 0);
    // The layout is 1920 high with y growing downwards, and each banner has a band of 160 at its
    // edge: 0 to 160 and 1760 to 1920.
    EXPECT_LE(top.y + top.h, 160);
    EXPECT_GE(bottom.y, 1760);
    EXPECT_LE(bottom.y + bottom.h, 1920);

    // Every control of the game, shown now or not: the ending's way back,
    // the item bar and the menu button among them.
    std::vector<const engine::Object*> stack{&At("Play")};
    for (const char* root : {"Title", "Menu", "HintOffer", "Hint", "Settings", "Ending"}) stack.push_back(&At(root));
    int controls = 0;
    while (!stack.empty()) {
        const engine::Object* o = stack.back();
        stack.pop_back();
        // Children are pushed before the object itself is judged, so controls inside plain
        // containers are found too.
        for (const auto& c : o->Children()) stack.push_back(c.get());
        if (!o->button() && !o->slider()) continue;
        ++controls;
        const engine::Rect r = WorldRect(*o);
        EXPECT_FALSE(Overlap(r, top) || Overlap(r, bottom)) << o->Path() << " lies under a banner";
    }
    // Guards against a walk that meets no control and so passes without comparing anything.
    EXPECT_GT(controls, 0);
    EXPECT_TRUE(TryTap("Play/UI/MenuButton").ok);
}

}  // namespace
