// Pictures as the game ships them: gzipped beside the name the scene uses,
// inflated as they are read, and refused with the file's name when broken.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "backend/picture_read.h"
#include "folder_files.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Packs the text into a complete gzip stream with a single deflate call, so the output buffer must
// be large enough before it starts.
std::string Gzip(const std::string& text)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, so Z_FINISH can reach Z_STREAM_END in one call.
    std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // avail_out is now the unused space. Without this cut the spare zero bytes would follow the
    // stream, and data after the stream is one of the errors tested below.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

TEST(PictureReadTest, ReadsThePictureOrItsPackedCopyAndNamesWhatIsBroken)
{
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>";
    const std::string packed = Gzip(svg);
    // An empty error means the read must succeed and give exactly the bytes in read. Otherwise the
    // read must fail, and read is not looked at.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // under pictures/
        std::string asked;
        size_t limit;
        std::string read;   // what comes out, when it is read
        std::string error;  // else a part of the message
    };
    // The name asked for is the plain one even when only a.svgz exists. The limit applies to the
    // unpacked size and is inclusive: svg.size() + 5000 bytes pass under a limit of that same
    // number, while more than 100000 bytes under a limit of 50000 are refused.
    const Case cases[] = {
        {"plain", {{"a.svg", svg}}, "a.svg", 4096, svg, ""},
        {"packed", {{"a.svgz", packed}}, "a.svg", 4096, svg, ""},
        {"a plain picture beside the packed one is the one read",
         {{"a.svg", svg}, {"a.svgz", Gzip("<svg/>")}},
         "a.svg",
         4096,
         svg,
         ""},
        {"only pictures are looked for packed", {{"a.png.svgz", packed}}, "a.png", 4096, "", "a.png"},
        {"neither", {}, "a.svg", 4096, "", "a.svg"},
        {"not gzipped", {{"a.svgz", svg}}, "a.svg", 4096, "", "pictures/a.svgz: it is not gzipped data"},
        {"cut short",
         {{"a.svgz", packed.substr(0, packed.size() / 2)}},
         "a.svg",
         4096,
         "",
         "pictures/a.svgz: it is cut short"},
        {"data after the picture",
         {{"a.svgz", packed + "junk"}},
         "a.svg",
         4096,
         "",
         "pictures/a.svgz: it has data after its gzipped picture"},
        // A small file that would fill memory is stopped at the limit.
        {"unpacks past the limit",
         {{"a.svgz", Gzip(std::string(100000, ' ') + svg)}},
         "a.svg",
         50000,
         "",
         "pictures/a.svgz: it unpacks to more than the 50000 bytes allowed"},
        {"unpacks to exactly the limit",
         {{"a.svgz", Gzip(svg + std::string(5000, ' '))}},
         "a.svg",
         svg.size() + 5000,
         svg + std::string(5000, ' '),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, so a picture written by one row cannot be found by the
        // next.
        TempDir game;
        fs::create_directories(game.Path() + "/pictures");
        for (const auto& [name, bytes] : c.files)
            std::ofstream(game.Path() + "/pictures/" + name, std::ios::binary) << bytes;
        testing_support::FolderFiles files(game.Path());
        // The output starts with text in it, so a successful read must replace what was there, not
        // add to it.
        std::string out = "left over", error;
        const bool ok = engine::ReadPicture(files, "pictures/" + c.asked, c.limit, out, error);
        EXPECT_EQ(ok, c.error.empty()) << error;
        if (ok) {
            EXPECT_EQ(out, c.read);
        } else {
            // Only a part is matched, so a row such as "neither" can require just the picture's
            // name.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
