// The platform's readers of the game's data: the desktop's folder reader and
// the one over SDL's file streams that a phone's package is read with (run
// here on the file system, which SDL's streams read off a phone). Both must
// answer alike: the same bytes, and the same refusals, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "backend/sdl_files.h"
#include "support/game_fixture.h"

namespace {

using testing_support::TempDir;

TEST(GameFiles, BothReadersReadAndRefuseAlike)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/rooms");
    const std::string bytes("{ \"a\": 1 }\n\0tail", 16);
    std::ofstream(dir.Path() + "/rooms/r.json", std::ios::binary) << bytes;
    struct Case {
        const char* name;
        size_t maxBytes;
        bool reads;
        const char* error;  // part of the message when refused
    };
    const Case cases[] = {
        {"rooms/r.json", 1024, true, ""},
        {"rooms/r.json", 16, true, ""},
        {"rooms/r.json", 15, false, "rooms/r.json is 16 bytes, more than the 15 allowed"},
        {"rooms/gone.json", 1024, false, "rooms/gone.json"},
        {"../r.json", 1024, false, "'../r.json' is not a path inside"},
        {"/etc/passwd", 1024, false, "is not a path inside"},
    };
    std::unique_ptr<engine::GameFiles> readers[] = {std::make_unique<engine::SdlFolderFiles>(dir.Path()),
                                                    std::make_unique<engine::SdlStreamFiles>(dir.Path())};
    for (auto& files : readers) {
        SCOPED_TRACE(dynamic_cast<engine::SdlStreamFiles*>(files.get()) ? "SDL's streams" : "the folder");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string out, error;
            EXPECT_EQ(files->Read(c.name, c.maxBytes, out, error), c.reads) << error;
            if (c.reads) {
                EXPECT_EQ(out, bytes);
            }
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(files->Exists(c.name), c.reads || c.maxBytes == 15);
        }
    }
}

}  // namespace
