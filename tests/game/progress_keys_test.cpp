// Saved progress is read and written under one spelling of each key: the
// controllers go through the key table, never straight to the store, so a
// typo cannot save under a key that nothing reads.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "shell/ProgressKeys.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgressKeys, ControllersReachTheStoreOnlyThroughTheKeyTable)
{
    const fs::path game = fs::path(ESCAPE_SOURCE_DIR) / "game";
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        if (!e.is_regular_file() || e.path().filename() == "ProgressKeys.cpp") continue;
        std::string text = testing_support::ReadAll(e.path());
        for (const char* call : {"GetInt(", "SetInt("})
            EXPECT_EQ(text.find(call), std::string::npos) << e.path() << " calls " << call << " itself";
    }
}

TEST(ProgressKeys, EveryKeyHasItsOwnName)
{
    std::set<std::string> names;
    for (int k = 0; k <= int(kLastProgressKey); ++k) {
        std::string name = KeyName(ProgressKey(k));
        EXPECT_NE(name, "?") << k;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
}

// A test names keys as the game does or by their saved names; a name that
// is no key must stop the test where it is written, not read as 0.
class TestKeys : public testing_support::GameTest {};

TEST_F(TestKeys, AMisspeltKeyFailsTheTestAtOnce)
{
    struct Case {
        const char* what;
        std::function<void()> use;
        const char* message;  // empty: no failure
    };
    const Case cases[] = {
        {"a typed key",
         [&] {
             Saved({{ProgressKey::KnifeSave, 1}});
         },
         ""},
        {"a saved name",
         [&] {
             Saved({{"KnifeSave", 1}});
         },
         ""},
        {"a misspelt name saved",
         [&] {
             Saved({{"BioSave", 1}, {"KnifSave", 1}});
         },
         "'KnifSave' is not one"},
        {"a misspelt name read", [&] { (void)store->GetInt("KnifSave"); }, "'KnifSave' is not one"},
        {"a misspelt name written", [&] { store->SetInt("LigherSave", 1); }, "'LigherSave' is not one"},
        {"a typed key read", [&] { EXPECT_EQ(store->GetInt(ProgressKey::KnifeSave), 1); }, ""},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::TestPartResultArray failures;
        bool stopped = false;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            try {
                c.use();
            } catch (const ::testing::AssertionException&) {
                stopped = true;
            }
        }
        if (!*c.message) {
            EXPECT_EQ(failures.size(), 0);
            EXPECT_FALSE(stopped);
            continue;
        }
        EXPECT_TRUE(stopped) << "the test goes on past a misspelt key";
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.GetTestPartResult(0).fatally_failed());
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.message), std::string::npos)
            << failures.GetTestPartResult(0).message();
        EXPECT_EQ(std::string(failures.GetTestPartResult(0).file_name()), __FILE__) << "reported at the test's line";
    }
    EXPECT_EQ(store->GetInt(ProgressKey::BioSave), 0) << "nothing of a list with a misspelt key is saved";
}

}  // namespace
