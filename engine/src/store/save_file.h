#pragma once
// One save file's text (see the top of store.cpp for how two of them make a
// durable store):
//
//   escape-progress/1 <sequence>
//   <key> <value>          one line per key, in key order
//   crc32 <8 hex digits>   CRC-32 of every byte above this line, lower case
//
// Pure functions over bytes, so that a fuzzer can feed the reader anything.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keys are written as the first word of a line, so they may hold neither
// spaces nor control characters. Bytes above 0x7F are allowed (UTF-8 text).
bool IsValidKey(std::string_view key);

std::string FormatSave(uint64_t sequence, const std::map<std::string, int32_t>& values);

struct ParsedSave {
    std::string problem;  // empty when the file is valid
    // Read from the first line even when the rest is damaged.
    std::optional<uint64_t> sequence;
    // A valid file's values; for a damaged one, whatever lines still read.
    std::map<std::string, int32_t> values;
};

ParsedSave ParseSave(std::string_view text);

}  // namespace engine
