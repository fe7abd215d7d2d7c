/*
 * Stores each log line in memory before looking at the echo switches, so Lines() also holds what
 * was never printed, and echoes through a replaceable writer with WriteToTerminal as the fallback.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine::log {
namespace {
std::vector<std::string> g_lines;
bool g_echo = true;
bool g_infoEcho = false;
Writer g_writer = nullptr;
// A runaway loop must not grow memory without bound.
constexpr size_t kMaxLines = 10000;

void Keep(std::string_view line)
{
    // At 10000 lines the oldest 5000 go in one erase, so the shift of the vector is not paid on
    // each new line.
    if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.emplace_back(line);
}
}  // namespace

void Info(std::string_view line)
{
    Keep(line);
    if (g_echo && g_infoEcho) (g_writer ? g_writer : WriteToTerminal)(false, line);
}

void Problem(std::string_view line)
{
    Keep(line);
    if (g_echo) (g_writer ? g_writer : WriteToTerminal)(true, line);
}

void WriteToTerminal(bool problem, std::string_view line)
{
    if (problem)
        std::fprintf(stderr, "escape: %.*s\n", int(line.size()), line.data());
    else
        std::printf("[log] %.*s\n", int(line.size()), line.data());
}

std::string Excerpt(std::string_view text, size_t maxChars)
{
    size_t end = 0;
    for (size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
        // A UTF-8 continuation byte (10xxxxxx) stays with its lead byte: with maxChars 2, "aéb" is
        // cut after 3 bytes as "aé…".
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "…";
}

const std::vector<std::string>& Lines() { return g_lines; }
void Clear() { g_lines.clear(); }
void SetEcho(bool on) { g_echo = on; }
void SetInfoEcho(bool on) { g_infoEcho = on; }
void SetWriter(Writer writer) { g_writer = writer; }

}  // namespace engine::log
