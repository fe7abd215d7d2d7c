// The layers stay apart. Controllers reach the platform only through the
// engine's interface, so a phone build can swap the backend without touching
// them; the engine core and the scene reader never call up into SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// The text with comments removed and string and character literals emptied,
// so that a comment or a message that names a call does not count as one.
// Literals on preprocessor lines are kept: they are the included names.
std::string CodeOnly(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool lineStart = true, directive = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\n') {
            lineStart = true;
            directive = false;
        } else if (lineStart && c == '#') {
            directive = true;
        }
        if (c != ' ' && c != '\t' && c != '\n') lineStart = false;
        if (c == '/' && next == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && next == '*') {
            for (i += 2; i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') out += '\n';
            ++i;
        } else if ((c == '"' || c == '\'') && !directive) {
            out += c;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

struct Rule {
    const char* what;
    std::regex pattern;
};

const std::regex kSdlInclude(R"(^\s*#\s*include\s*[<"]SDL)");
const std::regex kSdlCall(R"(\bSDL_\w+)");

// What controllers must not use: SDL, or the C and POSIX file calls that
// would read game data behind the platform's back.
std::vector<Rule> GameRules()
{
    return {
        {"an SDL header", kSdlInclude},
        {"an SDL call", kSdlCall},
        {"a C or POSIX file header", std::regex(R"(^\s*#\s*include\s*<(fstream|cstdio|stdio\.h|unistd\.h|fcntl\.h)>)")},
        {"a C or C++ file call", std::regex(R"(\b(fopen|freopen|ifstream|ofstream|fstream)\b)")},
    };
}

std::vector<Rule> CoreRules() { return {{"an SDL header", kSdlInclude}, {"an SDL call", kSdlCall}}; }

// "LINE: what" for every line of the code that breaks a rule (the first one
// it breaks).
std::vector<std::string> Breaches(const std::string& text, const std::vector<Rule>& rules)
{
    std::vector<std::string> out;
    std::string code = CodeOnly(text);
    size_t start = 0;
    for (int line = 1; start <= code.size(); ++line) {
        size_t end = code.find('\n', start);
        if (end == std::string::npos) end = code.size();
        std::string l = code.substr(start, end - start);
        for (const Rule& r : rules)
            if (std::regex_search(l, r.pattern)) {
                out.push_back(std::to_string(line) + ": " + r.what);
                break;
            }
        start = end + 1;
    }
    return out;
}

TEST(Layering, TheCheckSeesCodeAndNotCommentsOrMessages)
{
    struct Case {
        const char* code;
        size_t breaches;
    };
    const Case cases[] = {
        {"#include <SDL.h>\n", 1},
        {"  #  include \"SDL_image.h\"\n", 1},
        {"#include <fstream>\n", 1},
        {"#include <cstdio>\n", 1},
        {"#include <unistd.h>\n#include <fcntl.h>\n", 2},
        {"FILE* f = fopen(name, \"rb\");\n", 1},
        {"std::ifstream in(p);\nstd::ofstream out(q);\n", 2},
        {"SDL_Delay(10);\n", 1},
        {"#include <string>\n#include \"engine/controller.h\"\n", 0},
        {"// no fopen here, nor <SDL.h>\n", 0},
        {"/* std::ifstream\n   #include <SDL.h> */ int x;\n", 0},
        {"log::Info(\"fopen failed\");\n", 0},
        {"char q = '\"'; int fopened = 0;\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Breaches(c.code, GameRules()).size(), c.breaches) << c.code;
}

TEST(Layering, EachLayerKeepsToItsOwnCalls)
{
    struct Layer {
        const char* folder;
        std::vector<Rule> rules;
        const char* oneOfItsFiles;  // proves the folder was walked
    };
    const Layer layers[] = {
        {"game", GameRules(), "registry.cpp"},
        {"engine/src/core", CoreRules(), "loader.cpp"},
        {"engine/src/scene", CoreRules(), "json.cpp"},
    };
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.folder);
        bool sawKnownFile = false;
        for (const auto& e : fs::recursive_directory_iterator(std::string(ESCAPE_SOURCE_DIR) + "/" + layer.folder)) {
            std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            sawKnownFile = sawKnownFile || e.path().filename() == layer.oneOfItsFiles;
            for (const std::string& b : Breaches(testing_support::ReadAll(e.path()), layer.rules))
                ADD_FAILURE() << e.path().string() << ":" << b;
        }
        EXPECT_TRUE(sawKnownFile) << "no " << layer.oneOfItsFiles << " under " << layer.folder;
    }
}

// docs/architecture.md lists what a phone package compiles differently: every
// engine or game file with an Android branch is named there, and every
// backend file named there exists.
TEST(Layering, TheAndroidListNamesEveryFileWithAnAndroidBranch)
{
    const std::string doc = testing_support::ReadAll(std::string(ESCAPE_SOURCE_DIR) + "/docs/architecture.md");
    const size_t start = doc.find("## The Android package");
    ASSERT_NE(start, std::string::npos) << "docs/architecture.md has no Android list";
    const std::string list = doc.substr(start, doc.find("\n## ", start + 1) - start);
    std::vector<std::string> named;
    const std::regex path(R"(`((engine|game)/[^`]+\.(cpp|h))`)");
    for (std::sregex_iterator m(list.begin(), list.end(), path), end; m != end; ++m) named.push_back((*m)[1]);
    for (const std::string& n : named)
        EXPECT_TRUE(fs::is_regular_file(std::string(ESCAPE_SOURCE_DIR) + "/" + n)) << n << " is listed but gone";
    bool sawOne = false;
    for (const char* folder : {"engine", "game"})
        for (const auto& e : fs::recursive_directory_iterator(std::string(ESCAPE_SOURCE_DIR) + "/" + folder)) {
            if (!e.is_regular_file()) continue;
            if (CodeOnly(testing_support::ReadAll(e.path())).find("__ANDROID__") == std::string::npos) continue;
            sawOne = true;
            const std::string relative = fs::relative(e.path(), ESCAPE_SOURCE_DIR).generic_string();
            EXPECT_NE(std::find(named.begin(), named.end(), relative), named.end())
                << relative << " has an Android branch the list does not name";
        }
    EXPECT_TRUE(sawOne) << "no Android branch found anywhere: the walk is broken";
}

}  // namespace
