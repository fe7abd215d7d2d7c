// What `cmake --install` lays down: the program, which plays from the data
// installed beside it, and the desktop's launcher entry, icon and
// description, checked by the desktop's own validators when they are there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramCommand;
using testing_support::ReadAll;
using testing_support::TempDir;

// Exit status of a shell command, its output in `out`.
int Shell(const std::string& command, std::string& out, const TempDir& work)
{
    // Each call overwrites the same log, so the output is read back before returning. The
    // redirection is appended to the command's text, so in a chain of commands it would catch only
    // the last one.
    const std::string log = work.Path() + "/log";
    int raw = std::system((command + " >" + log + " 2>&1").c_str());
    out = ReadAll(log);
    // The raw value is a wait status, not an exit code. A command ended by a signal has no exit
    // code and gives -1, which no test can mistake for success.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool Have(const char* tool)
{
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The installation is made once and shared by the tests, which also share the work directory. A
// change made inside the prefix stays for the tests that run later, such as the edited title.json.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new TempDir;
        work = new TempDir;
        std::string out;
        // Installs from the finished build into a temporary prefix, so nothing on the machine
        // itself is touched. The result is only recorded here; SetUp fails each test with the
        // saved log if it went wrong.
        installed = Shell(std::string(ESCAPE_CMAKE) + " --install " + ESCAPE_BUILD_DIR + " --prefix " + prefix->Path(),
                          out, *work) == 0;
        installLog = out;
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        delete work;
    }
    void SetUp() override { ASSERT_TRUE(installed) << installLog; }
    static std::string In(const std::string& relative) { return prefix->Path() + "/" + relative; }

    static inline TempDir* prefix = nullptr;
    static inline TempDir* work = nullptr;
    static inline bool installed = false;
    static inline std::string installLog;
};

TEST_F(InstallTest, LaysDownTheProgramItsDataAndTheDesktopFiles)
{
    const std::string id = ESCAPE_APP_ID;
    const std::vector<std::string> files{"bin/escape",
                                         "share/escape/scene.json",
                                         "share/escape/font/MTLmr3m.ttf",
                                         "share/escape/pictures/ui/app_icon.svgz",
                                         "share/applications/" + id + ".desktop",
                                         "share/icons/hicolor/scalable/apps/" + id + ".svg",
                                         "share/metainfo/" + id + ".metainfo.xml"};
    for (const std::string& f : files) EXPECT_TRUE(fs::is_regular_file(In(f))) << f;
    EXPECT_NE(ReadAll(In("share/applications/" + id + ".desktop")).find("Icon=" + id + "\n"), std::string::npos);
    // The window's class is the id too (BackendOptions::appId): the desktop
    // ties the running window to this launcher.
    EXPECT_NE(ReadAll(In("share/applications/" + id + ".desktop")).find("StartupWMClass=" + id + "\n"),
              std::string::npos);
    EXPECT_NE(ReadAll(In("share/metainfo/" + id + ".metainfo.xml"))
                  .find("<launchable type=\"desktop-id\">" + id + ".desktop<"),
              std::string::npos);
}

// A player's copy carries no symbol table or debug information: those stay
// in the build folder's program. Every build type links a symbol table, so
// finding it there shows the install stripped it; debug information is only
// there in a build that asked for it.
TEST_F(InstallTest, TheProgramIsInstalledStripped)
{
    const std::string installed = ReadAll(In("bin/escape"));
    const std::string built = ReadAll(ESCAPE_BINARY);
    EXPECT_NE(built.find(".symtab"), std::string::npos) << "the build's program has no symbol table";
    for (const char* section : {".symtab", ".debug_info"})
        EXPECT_EQ(installed.find(section), std::string::npos) << "the installed program has " << section;
}

// The installed program reads the data installed with it, not the source
// tree it was built from: change a label there and the game shows it.
TEST_F(InstallTest, TheInstalledProgramPlaysFromTheDataBesideIt)
{
    TempDir saves;
    const std::string title = In("share/escape/title.json");
    std::string text = ReadAll(title);
    const std::string label = "\"つづきから\"";
    ASSERT_NE(text.find(label), std::string::npos);
    text.replace(text.find(label), label.size(), "\"つづきから・導入版\"");
    std::ofstream(title) << text;
    std::ofstream(work->Path() + "/play.txt") << "expect text Title/Continue/Label つづきから・導入版\n";
    std::string out;
    int status = Shell(ProgramCommand(In("bin/escape")) + " --headless --size 216x384 --play " + work->Path() +
                           "/play.txt --data-dir " + saves.Path() + " --cache-dir " + work->Path() + "/pictures",
                       out, *work);
    EXPECT_EQ(status, 0) << out;
}

// The pictures are installed gzipped only, each beside the name the scene
// uses, and the installed game draws from them what the source tree's
// plain pictures draw.
TEST_F(InstallTest, ThePicturesAreInstalledPackedAndDrawAsTheSourceTreesDo)
{
    const fs::path source = std::string(ESCAPE_SOURCE_DIR) + "/scene/pictures";
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (e.path().extension() != ".svg") continue;
        ++pictures;
        const std::string rel = "share/escape/pictures/" + fs::relative(e.path(), source).string();
        EXPECT_TRUE(fs::is_regular_file(In(rel + "z"))) << rel;
        EXPECT_FALSE(fs::exists(In(rel))) << rel << " is installed plain";
    }
    ASSERT_GT(pictures, 0);

    std::ofstream(work->Path() + "/shots.txt") << "wait 5.2\nshot title.png\n";
    struct Run {
        const char* name;
        std::string program;
    };
    const Run runs[] = {{"installed", In("bin/escape")}, {"source", ESCAPE_BINARY}};
    for (const Run& r : runs) {
        // Each with its own picture cache, so neither draws from the other's.
        TempDir saves;
        const std::string dir = work->Path() + "/" + r.name;
        std::string out;
        ASSERT_EQ(Shell(ProgramCommand(r.program) + " --headless --size 216x384 --play " + work->Path() +
                            "/shots.txt --data-dir " + saves.Path() + " --cache-dir " + dir + "/cache --shots " + dir,
                        out, *work),
                  0)
            << r.name << ": " << out;
    }
    const std::string installed = ReadAll(work->Path() + "/installed/title.png");
    ASSERT_FALSE(installed.empty());
    EXPECT_TRUE(installed == ReadAll(work->Path() + "/source/title.png")) << "the installed title differs";
}

TEST_F(InstallTest, TheDesktopsValidatorsAcceptTheLauncherAndTheDescription)
{
    struct Case {
        const char* tool;
        std::string command;
    };
    const std::string id = ESCAPE_APP_ID;
    const Case cases[] = {
        {"desktop-file-validate", "desktop-file-validate " + In("share/applications/" + id + ".desktop")},
        {"appstreamcli", "appstreamcli validate --no-net " + In("share/metainfo/" + id + ".metainfo.xml")},
    };
    std::string missing;
    // A missing tool does not stop the loop, so the other one still runs. Its name is collected
    // and the test is reported as skipped at the end, unless a validator that did run has failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        if (!Have(c.tool)) {
            missing += std::string(missing.empty() ? "" : ", ") + c.tool;
            continue;
        }
        std::string out;
        EXPECT_EQ(Shell(c.command, out, *work), 0) << out;
    }
    if (!missing.empty())
        GTEST_SKIP() << missing << " not installed (packages desktop-file-utils, appstream: `make deps`); not checked";
}

}  // namespace
