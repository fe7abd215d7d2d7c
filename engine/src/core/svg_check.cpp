#include "core/svg_check.h"

namespace engine {
namespace {

// Finds "<name" followed by a delimiter, so "<stop" does not match "<stopx".
size_t FindTag(std::string_view text, std::string_view name, size_t from)
{
    while ((from = text.find(name, from)) != std::string_view::npos) {
        size_t end = from + name.size();
        if (end >= text.size()) return std::string_view::npos;
        char c = text[end];
        if (c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\n' || c == '\r') return from;
        from = end;
    }
    return from;
}

}  // namespace

std::string CheckSvg(std::string_view text)
{
    for (std::string_view kind : {"<linearGradient", "<radialGradient"}) {
        size_t at = 0;
        while ((at = FindTag(text, kind, at)) != std::string_view::npos) {
            size_t open_end = text.find('>', at);
            if (open_end == std::string_view::npos) return "unterminated gradient element";
            if (text[open_end - 1] == '/') return "a gradient with no stops";
            std::string close = "</" + std::string(kind.substr(1));
            size_t body_end = text.find(close, open_end);
            if (body_end == std::string_view::npos) return "a gradient without its closing tag";
            std::string_view body = text.substr(open_end, body_end - open_end);
            int stops = 0;
            for (size_t s = 0; (s = FindTag(body, "<stop", s)) != std::string_view::npos; s += 5) ++stops;
            if (stops < 2) return "a gradient with " + std::to_string(stops) + " stop(s); at least two are needed";
            at = body_end;
        }
    }
    return {};
}

}  // namespace engine
