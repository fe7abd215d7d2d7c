// The play scripts read in-process by the game program's own reader, and
// played through the fixture: what the wander test and any other test that
// plays a script build on.
#include <filesystem>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameTest;
using Verb = engine::ScriptLine::Verb;

class PlayScriptTest : public GameTest {};

// The first stretch, played line by line here, meets every check of its
// own as the program's run of it does.
TEST_F(PlayScriptTest, TheFixturePlaysAScriptAsTheProgramDoes)
{
    Open();
    int checked = 0;
    for (const engine::ScriptLine& line : ScriptLines("first_stretch.play")) {
        SCOPED_TRACE("first_stretch.play:" + std::to_string(line.number));
        const engine::TapResult r = PlayLine(line);
        ASSERT_TRUE(r.ok) << r.why;
        if (line.verb == Verb::ExpectStore) {
            EXPECT_EQ(store->GetInt(line.what), line.value);
            ++checked;
        } else if (line.verb == Verb::ExpectShown || line.verb == Verb::ExpectHidden) {
            EXPECT_EQ(Shown(line.path), line.verb == Verb::ExpectShown);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10) << "the script's checks were read";
}

TEST_F(PlayScriptTest, EveryScriptReadsWithTheGamesKeys)
{
    for (const auto& e : fs::directory_iterator(std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts")) {
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_FALSE(ScriptLines(e.path().filename().string()).empty());
    }
}

}  // namespace
