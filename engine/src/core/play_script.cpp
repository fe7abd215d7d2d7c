/*
 * Turns the text of a play script into a list of ScriptLine commands; nothing is played here.
 * ReadPlayScript first makes sure the path is not a folder or special file, then hands each line
 * to ReadScriptLine. That strips the comment, splits the line into verb, argument and rest, and
 * tries the known forms in turn. The first bad line ends the read, and the commands before it stay
 * in the list.
 */
#include "core/play_script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

// "a\nb" in a script line stands for a line break in a label.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash before another letter, or at the end of the text, stays as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool PlainFileName(const std::string& s)
{
    // With no slash and no dot folder, the name stays inside the folder it is joined to.
    return !s.empty() && s.find('/') == std::string::npos && s != "." && s != "..";
}

bool OneWord(const std::string& s) { return !s.empty() && s.find_first_of(" \t") == std::string::npos; }

}  // namespace

bool ReadScriptLine(const std::string& text, const SalvageRanges& keys, ScriptLine& line, bool& blank, std::string& why)
{
    using Verb = ScriptLine::Verb;
    std::string said = text;
    // The cut comes at the first '#' wherever it stands, so an expected text cannot contain one.
    if (size_t hash = said.find('#'); hash != std::string::npos) said.erase(hash);
    // Where getline splits only at '\n', a file with CRLF line ends leaves a '\r' that would
    // become part of an expected text.
    if (!said.empty() && said.back() == '\r') said.pop_back();
    std::istringstream words(said);
    std::string verb, arg, rest;
    blank = !(words >> verb);
    if (blank) return true;
    words >> arg;
    std::getline(words >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    // The reset drops what an earlier read left in the line but keeps the number, which the caller
    // has set. A blank line returns before it and changes nothing in the line.
    const int number = line.number;
    line = ScriptLine{};
    line.number = number;

    if (verb == "tap" && !arg.empty() && rest.empty()) {
        line.verb = Verb::Tap;
        line.path = arg;
        return true;
    }
    if (verb == "wait" && !arg.empty() && rest.empty()) {
        char* end = nullptr;
        const double s = std::strtod(arg.c_str(), &end);
        // *end catches a tail as in "2s", and the negated range test also refuses NaN.
        if (*end || !(s >= 0 && s <= 3600)) {
            why = "wait wants seconds between 0 and 3600";
            return false;
        }
        line.verb = Verb::Wait;
        line.seconds = s;
        return true;
    }
    if (verb == "shot" && !arg.empty() && rest.empty()) {
        if (!PlainFileName(arg)) {
            why = "shot wants a plain file name such as title.png";
            return false;
        }
        line.verb = Verb::Shot;
        line.what = arg;
        return true;
    }
    if (verb == "expect" && (arg == "shown" || arg == "hidden" || arg == "enabled" || arg == "disabled") &&
        OneWord(rest)) {
        line.verb = arg == "shown"     ? Verb::ExpectShown
                    : arg == "hidden"  ? Verb::ExpectHidden
                    : arg == "enabled" ? Verb::ExpectEnabled
                                       : Verb::ExpectDisabled;
        line.path = rest;
        return true;
    }
    if (verb == "expect" && (arg == "picture" || arg == "text") && !rest.empty()) {
        std::istringstream pr(rest);
        pr >> line.path;
        // The first word is the path and the remainder keeps its inner spaces: "menu/title New
        // game" gives "menu/title" and "New game".
        std::getline(pr >> std::ws, line.what);
        if (line.what.empty()) {
            why = "expect " + arg + " wants PATH and what it should show";
            return false;
        }
        line.verb = arg == "picture" ? Verb::ExpectPicture : Verb::ExpectText;
        if (line.verb == Verb::ExpectText) line.what = Unescape(line.what);
        return true;
    }
    if (verb == "expect" && arg == "store" && !rest.empty()) {
        std::istringstream kv(rest);
        std::string extra;
        // The extra word catches a number with a tail: "5.5" reads as 5 and leaves ".5".
        if (!(kv >> line.what >> line.value) || (kv >> extra)) {
            why = "expect store wants KEY NUMBER";
            return false;
        }
        // An empty table turns this check off, and any key is taken.
        if (!keys.empty() && !keys.count(line.what)) {
            why = "no saved key '" + log::Excerpt(line.what) + "' (";
            const char* sep = "the keys: ";
            for (const auto& [name, range] : keys) {
                why += sep + name;
                sep = ", ";
            }
            why += ")";
            return false;
        }
        line.verb = Verb::ExpectStore;
        return true;
    }
    if (verb == "key" && (arg == "space" || arg == "esc") && rest.empty()) {
        line.verb = Verb::Key;
        line.key = arg == "space" ? Key::Space : Key::Escape;
        return true;
    }
    if ((verb == "restart" || verb == "kill") && arg.empty()) {
        line.verb = verb == "restart" ? Verb::Restart : Verb::Kill;
        return true;
    }
    // A known verb with the wrong number of words, such as "tap a b", matches no form above and
    // ends here too.
    why = "cannot read '" + log::Excerpt(said) +
          "' (lines: tap, wait, shot, expect shown|hidden|enabled|disabled|picture|text|store, key space|esc, "
          "restart, kill)";
    return false;
}

ScriptRead ReadPlayScript(const std::string& file, const SalvageRanges& keys, std::vector<ScriptLine>& lines,
                          std::string& error)
{
    lines.clear();
    // A folder opens as a stream that reads nothing: it would play as an
    // empty script and pass.
    std::error_code ec;
    // The error_code overload does not throw on a failed lookup. A missing file passes both checks
    // below, and opening it then fails and gives the reason through errno.
    const std::filesystem::file_status kind = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(kind)) {
        error = "the play script " + file + " is a folder, not a file";
        return ScriptRead::NoFile;
    }
    if (std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind)) {
        error = "the play script " + file + " is not a regular file";
        return ScriptRead::NoFile;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the play script " + file + ": " + std::strerror(errno);
        return ScriptRead::NoFile;
    }
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ScriptLine line;
        // Blank and comment lines count too, so the number matches the line in the file.
        line.number = ++number;
        bool blank = false;
        std::string why;
        if (!ReadScriptLine(text, keys, line, blank, why)) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return ScriptRead::BadLine;
        }
        if (!blank) lines.push_back(std::move(line));
    }
    // The loop ends alike at the end of the file and on a read error; without this test a script
    // cut short would pass as a whole one.
    if (in.bad()) {
        error = "cannot read the play script " + file;
        return ScriptRead::NoFile;
    }
    return ScriptRead::Ok;
}

}  // namespace engine
