// The text of one save file: writing it and reading it back. The store
// (store.cpp) decides which file to trust; this only says what one holds.
#include "store/save_file.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kFormatTag = "escape-progress/1";
constexpr std::string_view kChecksumKey = "crc32";

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view digits, int base = 10)
{
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// "key value", one space, value a 32-bit signed integer.
std::optional<std::pair<std::string, int32_t>> ParseEntry(std::string_view line)
{
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space);
    const auto value = ParseNumber<int32_t>(line.substr(space + 1));
    if (!IsValidKey(key) || !value) return std::nullopt;
    return std::pair{std::string(key), *value};
}

std::optional<uint64_t> ParseHeader(std::string_view line)
{
    if (!line.starts_with(kFormatTag) || line.substr(kFormatTag.size(), 1) != " ") return std::nullopt;
    return ParseNumber<uint64_t>(line.substr(kFormatTag.size() + 1));
}

std::optional<uint32_t> ParseChecksum(std::string_view line)
{
    if (!line.starts_with(kChecksumKey) || line.substr(kChecksumKey.size(), 1) != " ") return std::nullopt;
    const std::string_view hex = line.substr(kChecksumKey.size() + 1);
    // Exact text, as FormatSave writes it: eight lower-case digits. The same
    // number in capitals is not what was written, so it is damage.
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
    return ParseNumber<uint32_t>(hex, 16);
}

}  // namespace

bool IsValidKey(std::string_view key)
{
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// escape-progress/1 <sequence>
// <key> <value>          one line per key, in key order
// crc32 <8 hex digits>   CRC-32 of every byte above this line
std::string FormatSave(uint64_t sequence, const std::map<std::string, int32_t>& values)
{
    std::string text;
    text.reserve(32 + values.size() * 24);
    text.append(kFormatTag).append(" ").append(std::to_string(sequence)).append("\n");
    for (const auto& [key, value] : values) text.append(key).append(" ").append(std::to_string(value)).append("\n");
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", unsigned(Crc32(text)));
    text.append(kChecksumKey).append(" ").append(checksum).append("\n");
    return text;
}

ParsedSave ParseSave(std::string_view text)
{
    ParsedSave out;
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (!lines.empty()) out.sequence = ParseHeader(lines.front());

    auto damaged = [&](std::string problem) {
        out.problem = std::move(problem);
        out.values.clear();
        // Line one is the header, a line without its end was cut short, and a
        // "crc32" line is the checksum: none of them is a value.
        for (size_t i = 1; i < lines.size(); ++i)
            if (auto entry = ParseEntry(lines[i]); entry && entry->first != kChecksumKey)
                out.values.insert(std::move(*entry));
        return out;
    };

    if (text.empty()) return damaged("it is empty");
    if (start != text.size()) return damaged("it ends in the middle of a line");
    if (!out.sequence) return damaged("its first line is not a save header");
    const auto checksum = lines.size() >= 2 ? ParseChecksum(lines.back()) : std::nullopt;
    if (!checksum) return damaged("its last line is not a checksum");
    if (*checksum != Crc32(text.substr(0, text.size() - lines.back().size() - 1)))
        return damaged("its checksum does not match");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        auto entry = ParseEntry(lines[i]);
        if (!entry) return damaged("line " + std::to_string(i + 1) + " cannot be read");
        out.values[entry->first] = entry->second;
    }
    return out;
}

}  // namespace engine
