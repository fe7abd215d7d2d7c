#include "core/svg_check.h"

#include <vector>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool HoldsMarkup(std::string_view text) { return text.find_first_of("<>") != std::string_view::npos; }

bool IsGradient(std::string_view name) { return name == "linearGradient" || name == "radialGradient"; }

}  // namespace

// The rasteriser's own reader ends every tag at the next '>', whatever
// quotes or comments it is in. Anything whose reading would differ between
// it and a proper reader (a '<' or '>' inside a comment, a declaration or
// an attribute value) is refused, so that the stops counted here are the
// stops it will see. A stop is only counted when its name is followed by a
// space or '>': counting one it might not see is what must never happen.
std::string CheckSvg(std::string_view text)
{
    struct Open {
        std::string_view name;
        int stops = 0;
    };
    std::vector<Open> open;
    auto openGradient = [&]() -> Open* {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (IsGradient(it->name)) return &*it;
        return nullptr;
    };
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return "a comment without its end";
            if (HoldsMarkup(text.substr(at + 4, end - at - 4))) return "a comment holding '<' or '>'";
            at = end + 3;
            continue;
        }
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            const size_t end = text.find('>', at + 2);
            if (end == std::string_view::npos) return "a declaration without its end";
            if (text.substr(at + 2, end - at - 2).find('<') != std::string_view::npos)
                return "a declaration holding '<'";
            at = end + 1;
            continue;
        }
        size_t end = at + 1;
        for (char quote = 0; end < text.size(); ++end) {
            const char c = text[end];
            if (quote) {
                if (c == quote) quote = 0;
                else if (c == '<' || c == '>') return "an attribute value holding '<' or '>'";
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                return "a '<' inside a tag";
            } else if (c == '>') {
                break;
            }
        }
        if (end >= text.size()) return "a tag without its end";
        const std::string_view tag = text.substr(at + 1, end - at - 1);
        at = end + 1;

        const bool closing = tag.starts_with('/');
        size_t nameEnd = closing ? 1 : 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
        const std::string_view name = tag.substr(closing ? 1 : 0, nameEnd - (closing ? 1 : 0));
        const bool selfClosing = !closing && tag.ends_with('/');

        if (closing) {
            if (open.empty() || open.back().name != name)
                return "'</" + std::string(name.substr(0, 64)) + ">' closes an element that is not open";
            if (IsGradient(name) && open.back().stops < 2)
                return "a gradient with " + std::to_string(open.back().stops) +
                       " stop(s); at least two are needed";
            open.pop_back();
        } else if (IsGradient(name)) {
            if (openGradient()) return "a gradient inside a gradient";
            if (selfClosing) return "a gradient with no stops";
            open.push_back({name});
        } else {
            const bool plainName = nameEnd == tag.size() || IsSpace(tag[nameEnd]);
            if (name == "stop" && plainName)
                if (Open* gradient = openGradient()) ++gradient->stops;
            if (!selfClosing) open.push_back({name});
        }
    }
    if (openGradient()) return "a gradient without its closing tag";
    return {};
}

}  // namespace engine
