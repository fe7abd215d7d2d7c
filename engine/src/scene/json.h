#pragma once
// Reader for the hand-edited scene files: JSON (RFC 8259) plus // and /* */
// comments wherever whitespace may stand. Every value and every object key
// remembers the line it starts on, so the scene loader can point at the spot
// ("scene/room1.json:42: unknown field 'cabinetImag'").
//
// The reader is strict on purpose: duplicate keys, trailing commas, NaN and
// the like are refused with a line and column rather than guessed at, since a
// silently misread scene is far harder to track down than a refused one.
//
// Parsing walks the text with an explicit stack, so nesting costs heap, never
// call stack, and is refused past Limits::maxDepth. It runs in time linear in
// the input, never throws and never reads outside the given text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

struct Member;

struct Value {
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    // Written with neither fraction nor exponent and fits int64_t. `number`
    // is set too, rounded to the nearest double past 2^53.
    bool isInteger = false;
    int line = 0;  // 1-based line the value starts on
    double number = 0;
    int64_t integer = 0;
    // UTF-8 with escapes decoded. May hold NUL bytes if the file wrote \u0000.
    std::string string;
    std::vector<Value> items;     // Array
    std::vector<Member> members;  // Object, in file order; keys are unique

    // nullptr if this is not an object or has no such key.
    const Value* Find(std::string_view key) const;
    // Same, but the loader also gets the key's line for its messages.
    const Member* FindMember(std::string_view key) const;

    // "null", "boolean", "number", "string", "array" or "object".
    const char* KindName() const { return KindName(kind); }
    static const char* KindName(Kind kind);
};

struct Member {
    std::string key;
    int line = 0;  // line of the key; value.line differs when the value wraps
    Value value;
};

struct Limits {
    size_t maxBytes = 4 << 20;         // whole file, checked before anything else
    int maxDepth = 64;                 // arrays and objects open at once
    size_t maxStringBytes = 64 << 10;  // any string or key, after decoding
};

struct Error {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in characters (UTF-8 code points) from the line start
    std::string message;
};

// Parses one document into `out`. On failure returns false, fills `err` and
// leaves `out` as a null Value. A UTF-8 byte-order mark is skipped at the very
// start only, and is not counted in columns.
bool Parse(std::string_view text, Value& out, Error& err, const Limits& limits = {});

}  // namespace engine::json
