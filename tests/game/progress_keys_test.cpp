// Saved progress is read and written under one spelling of each key: the
// controllers go through the key table, never straight to the store, so a
// typo cannot save under a key that nothing reads.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
