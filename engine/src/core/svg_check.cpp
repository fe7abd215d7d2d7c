#include "core/svg_check.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "scene/number.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool HoldsMarkup(std::string_view text) { return text.find_first_of("<>") != std::string_view::npos; }

bool IsGradient(std::string_view name) { return name == "linearGradient" || name == "radialGradient"; }

// Calls `each(name, value)` for every attribute of a tag's text ("svg
// width='10' ..."), in order, until `each` returns true; a name with no
// value is passed with none. False when an attribute's value is not quoted
// or not closed, as the check below makes sure they are.
template <typename Each>
bool ForEachAttribute(std::string_view tag, Each each)
{
    size_t at = 0;
    while (at < tag.size() && !IsSpace(tag[at])) ++at;  // the element's name
    while (at < tag.size()) {
        while (at < tag.size() && (IsSpace(tag[at]) || tag[at] == '/')) ++at;
        if (at >= tag.size()) break;
        const size_t nameStart = at;
        while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '=' && tag[at] != '/') ++at;
        const std::string_view name = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && IsSpace(tag[at])) ++at;
        if (at >= tag.size() || tag[at] != '=') {
            if (each(name, std::optional<std::string_view>())) return true;
            continue;
        }
        ++at;
        while (at < tag.size() && IsSpace(tag[at])) ++at;
        if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return false;
        const char quote = tag[at++];
        const size_t end = tag.find(quote, at);
        if (end == std::string_view::npos) return false;
        if (each(name, std::optional<std::string_view>(tag.substr(at, end - at)))) return true;
        at = end + 1;
    }
    return true;
}

// The value of attribute `name` in a tag's text, if it is there.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name)
{
    std::optional<std::string_view> found;
    ForEachAttribute(tag, [&](std::string_view attr, std::optional<std::string_view> value) {
        if (attr == name && value) found = value;
        return found.has_value();
    });
    return found;
}

// A plain number: digits with an optional fraction and exponent, no sign.
std::optional<double> Number(std::string_view& s)
{
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) return std::nullopt;
    double v = 0;
    const auto [end, ec] = ReadDouble(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    s.remove_prefix(size_t(end - s.data()));
    return v;
}

void TrimSpace(std::string_view& s)
{
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
}

// A width or height in pixels, read as the rasteriser reads it at 96 dpi;
// nothing when it is not a positive length in one of these units.
std::optional<double> Length(std::string_view s)
{
    TrimSpace(s);
    const auto v = Number(s);
    if (!v || !(*v > 0)) return std::nullopt;
    struct Unit {
        std::string_view name;
        double px;
    };
    constexpr Unit units[] = {{"", 1},           {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
                              {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    for (const Unit& u : units)
        if (s == u.name) return *v * u.px;
    return std::nullopt;
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// "min-x min-y width height", apart by spaces or commas; a positive size.
std::optional<Box> ViewBox(std::string_view s)
{
    double n[4];
    for (double& x : n) {
        while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
        const bool negative = !s.empty() && s.front() == '-';
        if (negative) s.remove_prefix(1);
        const auto v = Number(s);
        if (!v) return std::nullopt;
        x = negative ? -*v : *v;
    }
    TrimSpace(s);
    if (!s.empty() || !(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return Box{n[0], n[1], n[2], n[3]};
}

std::string Pixels(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string TooLarge(double w, double h)
{
    if (w <= kMaxPictureSide && h <= kMaxPictureSide) return {};
    return "it declares " + Pixels(w) + " × " + Pixels(h) + " pixels, more than " + Pixels(kMaxPictureSide) +
           " on a side";
}

// The size an <svg> element gives the picture: width and height, or for
// either one left out, the viewBox's. The rasteriser takes an attribute it
// cannot read as 0 and then refuses the picture, leaking what it parsed, so
// such a value is refused here.
std::string CheckSvgSize(std::string_view tag)
{
    const auto width = Attribute(tag, "width"), height = Attribute(tag, "height"), box = Attribute(tag, "viewBox");
    for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}})
        if (value && !Length(*value))
            return std::string("its <svg> ") + name + " '" + log::Excerpt(*value, 20) +
                   "' is not a positive length in px, pt, pc, mm, cm or in";
    std::optional<Box> view;
    if (box && !(view = ViewBox(*box)))
        return "its <svg> viewBox '" + log::Excerpt(*box, 40) + "' is not four numbers with a positive size";
    if ((!width || !height) && !view) return "its <svg> element declares no size (width and height, or a viewBox)";
    return TooLarge(width ? *Length(*width) : view->w, height ? *Length(*height) : view->h);
}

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
    bool sawSvg = false;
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
                if (c == quote)
                    quote = 0;
                else if (c == '<' || c == '>')
                    return "an attribute value holding '<' or '>'";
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
        if (!closing && !sawSvg && name != "svg")
            return "its first element is <" + log::Excerpt(name, 20) + ">, not <svg>";
        // Every <svg> element, nested ones too, sets the picture's size.
        if (!closing && name == "svg") {
            sawSvg = true;
            if (std::string bad = CheckSvgSize(tag); !bad.empty()) return bad;
        }

        if (closing) {
            if (open.empty() || open.back().name != name)
                return "'</" + std::string(name.substr(0, 64)) + ">' closes an element that is not open";
            if (IsGradient(name) && open.back().stops < 2)
                return "a gradient with " + std::to_string(open.back().stops) + " stop(s); at least two are needed";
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
    if (!sawSvg) return "no <svg> element";
    return {};
}

std::string CheckPng(std::string_view bytes)
{
    // The signature, then the IHDR chunk: length 13, its name, then width
    // and height as 32-bit big-endian numbers.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (!bytes.starts_with(kSignature)) return "not a PNG file";
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return "a PNG file without its header";
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return TooLarge(word(16), word(20));
}

namespace {

// An <svg> start tag, spelt with a space or '>' after the name. A checked
// file has no '<' in its comments or values, so every one found is a tag.
size_t FindSvgTag(std::string_view text, size_t from)
{
    for (size_t at = from; (at = text.find("<svg", at)) != std::string_view::npos; at += 4) {
        const size_t after = at + 4;
        if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/')) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<SvgFrame> PlainSvgFrame(std::string_view text)
{
    const size_t start = FindSvgTag(text, 0);
    if (start == std::string_view::npos || FindSvgTag(text, start + 4) != std::string_view::npos) return std::nullopt;
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(start + 1, end - start - 1);
    if (tag.ends_with('/')) return std::nullopt;
    std::optional<Box> box;
    std::optional<double> width, height;
    bool plain = true;
    const bool read = ForEachAttribute(tag, [&](std::string_view name, std::optional<std::string_view> value) {
        if (!value) {
            plain = false;
        } else if (name == "viewBox") {
            box = ViewBox(*value);
        } else if (name == "width" || name == "height") {
            std::string_view v = *value;
            TrimSpace(v);
            std::optional<double> n = Number(v);
            if (!n || !v.empty()) plain = false;
            (name == "width" ? width : height) = n;
        } else if (name != "xmlns" && !name.starts_with("xmlns:")) {
            plain = false;
        }
        return !plain;
    });
    if (!read || !plain || !box || !width || !height || *width != box->w || *height != box->h) return std::nullopt;
    return SvgFrame{box->x, box->y, box->w, box->h, start, end + 1};
}

std::string SvgRows(std::string_view text, const SvgFrame& frame, double top, double height)
{
    const std::string w = Pixels(frame.w), h = Pixels(height);
    std::string out(text.substr(0, frame.tagStart));
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Pixels(frame.x) + " " + Pixels(frame.y + top) +
           " " + w + " " + h + "\" width=\"" + w + "\" height=\"" + h + "\">";
    out += text.substr(frame.tagEnd);
    return out;
}

}  // namespace engine
