#include "scene/json.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "scene/number.h"

#include "engine/log.h"

namespace engine::json {

// Vectors of Values must move their elements on growth, not copy whole subtrees.
static_assert(std::is_nothrow_move_constructible_v<Value>);
static_assert(std::is_nothrow_move_constructible_v<Member>);

// Scans in file order, so the cost grows with the number of members. Parse refuses duplicate keys,
// so in a parsed tree the first match is the sole one.
const Member* Value::FindMember(std::string_view key) const
{
    if (kind != Kind::Object) return nullptr;
    for (const Member& m : members) {
        if (m.key == key) return &m;
    }
    return nullptr;
}

// A key that is present with the value null gives a pointer to a Null value, while an absent key
// gives nullptr, so callers can tell the two apart. The pointer leads into this tree and lasts no
// longer than the member it points to.
const Value* Value::Find(std::string_view key) const
{
    const Member* m = FindMember(key);
    return m ? &m->value : nullptr;
}

const char* Value::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    }
    // Reached when the value lies outside the enumerators listed above.
    return "?";
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Objects up to this many keys are checked for duplicates by a plain scan;
// bigger ones get a hash index so a huge object stays linear.
constexpr size_t kScanKeys = 8;

// Both tests are ASCII only and take an unsigned char, so Peek's -1 at the end of the text becomes
// 0xFF when cast, which is neither a digit nor a word character.
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_'; }

// Length of the well-formed UTF-8 sequence starting at pos, or 0. Overlong
// forms, UTF-16 surrogates and code points past U+10FFFF are all refused.
size_t Utf8Length(std::string_view s, size_t pos)
{
    // Past the end this gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the text fails without a bounds check of its own.
    auto at = [&](size_t i) -> unsigned { return pos + i < s.size() ? static_cast<unsigned char>(s[pos + i]) : 0u; };
    auto cont = [&](size_t i) { return (at(i) & 0xC0) == 0x80; };
    unsigned c = at(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte decides the special cases: after 0xE0 a value below 0xA0 would encode
        // something under U+0800, and after 0xED one above 0x9F would encode a surrogate, U+D800
        // to U+DFFF.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        unsigned hi = c == 0xED ? 0x9F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // Same idea for four bytes: after 0xF0 a second byte below 0x90 would be overlong, and
        // after 0xF4 one above 0x8F would pass U+10FFFF.
        unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Puts the low six bits in the last byte and works upwards: U+20AC becomes E2 82 AC. It checks
// nothing itself; ParseString refuses lone surrogates first, and the largest pair it can combine
// is U+10FFFF.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Hex(unsigned char c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

// Keys go into one-line messages; a control byte in one must not break the
// line, and a long one is cut to its first characters.
std::string Printable(std::string_view s)
{
    std::string out = log::Excerpt(s);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return out;
}

// A saved place in the text. The line start is kept with it so that Fail can still work out the
// column after the cursor has moved on to later lines, as for a comment that is never closed.
struct Mark {
    size_t pos;
    int line;
    size_t lineStart;
};

struct Frame {
    Value* value;  // stays valid: an open container is the last element of its parent, which cannot grow meanwhile
    std::unordered_map<std::string, int> keyLines;  // built once the object has kScanKeys keys
};

class Parser {
public:
    // Holds a view and two references, so the text, the limits and the error must outlive the
    // parser. The cursor is not rewound, so one parser serves one Run.
    Parser(std::string_view text, const Limits& limits, Error& err) : text_(text), limits_(limits), err_(err) {}
    bool Run(Value& root);

private:
    std::string_view text_;
    const Limits& limits_;
    Error& err_;
    size_t pos_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
    std::vector<Frame> stack_;

    Mark Here() const { return {pos_, line_, lineStart_}; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Returns -1 at the end, which keeps the end distinct from a zero byte in the text.
    int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    bool Fail(const Mark& at, std::string message);
    bool Fail(std::string message) { return Fail(Here(), std::move(message)); }
    bool FailFound(std::string_view expected);
    bool FailUnclosed();
    std::string Describe() const;

    // False means a malformed comment, with the error already set. Reaching the end of the text
    // counts as success, so callers test AtEnd or Peek themselves.
    bool SkipSpace();
    bool ParseScalar(Value& v);
    bool ParseWord(Value& v);
    bool ParseNumber(Value& v);
    bool ParseString(std::string& out);
    bool ReadHex4(uint32_t& cp);
    // Both Open functions return the slot for the next value. A null result means the error has
    // already been filled in.
    Value* OpenItem(Frame& f);
    Value* OpenMember(Frame& f);
};

// Counts columns in code points from 1 by skipping UTF-8 continuation bytes: in {"é": x} the x has
// seven bytes before it, one of them a continuation, so it is at column 7. Returns false so that
// callers can write return Fail(...).
bool Parser::Fail(const Mark& at, std::string message)
{
    int column = 1;
    for (size_t i = at.lineStart; i < at.pos && i < text_.size(); ++i) {
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    }
    err_.line = at.line;
    err_.column = column;
    err_.message = std::move(message);
    return false;
}

std::string Parser::Describe() const
{
    if (AtEnd()) return "end of file";
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    // A length of 0 means the character cannot be quoted as it is. Checking the sequence first
    // keeps broken UTF-8 out of the message, where its byte value is shown instead.
    size_t n = c >= 0x21 && c <= 0x7E ? 1 : c >= 0x80 ? Utf8Length(text_, pos_) : 0;
    if (n) {
        std::string quoted = "'";
        quoted.append(text_.substr(pos_, n));
        quoted += '\'';
        return quoted;
    }
    if (c < 0x80) return "control character " + Hex(c);
    return "byte " + Hex(c) + " (not UTF-8)";
}

bool Parser::FailFound(std::string_view expected)
{
    // Editors hide a stray BOM (often pasted in with another file), so name it.
    if (text_.substr(pos_, kBom.size()) == kBom) {
        return Fail("byte-order mark (U+FEFF) is only allowed at the very start of the file");
    }
    return Fail(std::string(expected) + ", found " + Describe());
}

// Needs at least one open container. The error's position is the end of the text, so the message
// itself names the line where the innermost container was opened.
bool Parser::FailUnclosed()
{
    const Value& open = *stack_.back().value;
    char bracket = open.kind == Value::Kind::Array ? '[' : '{';
    return Fail(std::string("unexpected end of file: '") + bracket + "' from line " + std::to_string(open.line) +
                " is never closed");
}

bool Parser::SkipSpace()
{
    while (!AtEnd()) {
        char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '\n') {
            ++pos_;
            ++line_;
            lineStart_ = pos_;
        } else if (c == '/') {
            char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
            if (next == '/') {
                size_t end = text_.find('\n', pos_);
                // Stops on the line break, not after it, so that the next round of the loop counts
                // the line.
                pos_ = end == std::string_view::npos ? text_.size() : end;
            } else if (next == '*') {
                Mark start = Here();
                pos_ += 2;
                for (;;) {
                    if (AtEnd()) return Fail(start, "unterminated comment: '/*' is never closed by '*/'");
                    if (text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                        pos_ += 2;
                        break;
                    }
                    if (text_[pos_] == '\n') {
                        ++line_;
                        // The cursor is still on the line break here, hence the + 1.
                        lineStart_ = pos_ + 1;
                    }
                    ++pos_;
                }
            } else {
                return Fail("stray '/' (comments are // or /* */)");
            }
        } else {
            return true;
        }
    }
    return true;
}

// Each outer round fills one slot and each inner round closes a container or opens the next slot.
// For [1,{"a":2}] the array opens and yields a slot for 1, the comma yields a slot for the object,
// the key yields a slot for 2, and then the inner loop closes } and ] and finds the end. As
// nesting lives in stack_, deep input does not use up the call stack.
bool Parser::Run(Value& root)
{
    if (text_.size() > limits_.maxBytes) {
        return Fail("file is " + std::to_string(text_.size()) + " bytes, over the limit of " +
                    std::to_string(limits_.maxBytes));
    }
    if (text_.substr(0, kBom.size()) == kBom) {
        pos_ = kBom.size();
        // Columns on the first line are counted from after the mark.
        lineStart_ = pos_;
    }

    Value* slot = &root;  // where the next value goes
    for (;;) {
        if (!SkipSpace()) return false;
        // With nothing open, no value has been seen at all. With something open, the text stopped
        // where a value was due, as in {"a": with nothing after it.
        if (AtEnd()) return stack_.empty() ? Fail("empty document") : FailUnclosed();
        slot->line = line_;
        int c = Peek();
        if (c == '[' || c == '{') {
            // Counts containers already open: with a limit of 2, [[1]] is accepted and the third
            // bracket of [[[ is refused.
            if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
                return Fail("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
            }
            slot->kind = c == '[' ? Value::Kind::Array : Value::Kind::Object;
            ++pos_;
            stack_.push_back(Frame{slot, {}});
            if (!SkipSpace()) return false;
            // An empty container is closed right here and falls through to the loop below like a
            // finished scalar. Otherwise its first slot is opened and the outer loop goes round to
            // fill it.
            if (Peek() != (c == '[' ? ']' : '}')) {
                if (AtEnd()) return FailUnclosed();
                slot = c == '[' ? OpenItem(stack_.back()) : OpenMember(stack_.back());
                if (!slot) return false;
                continue;
            }
            ++pos_;
            stack_.pop_back();
        } else if (!ParseScalar(*slot)) {
            return false;
        }

        // A value just ended: close every container that ends here, then open
        // the next slot after a comma.
        for (;;) {
            if (!SkipSpace()) return false;
            // The top-level value is complete, so only space and comments may follow it.
            if (stack_.empty()) {
                return AtEnd() || FailFound("expected end of file after the document");
            }
            if (AtEnd()) return FailUnclosed();
            Frame& f = stack_.back();
            bool isArray = f.value->kind == Value::Kind::Array;
            char close = isArray ? ']' : '}';
            if (Peek() == close) {
                ++pos_;
                // This ends the life of f, so the loop goes round and fetches the new top of the
                // stack.
                stack_.pop_back();
                continue;
            }
            if (Peek() != ',') {
                return FailFound(isArray ? "expected ',' or ']' after an array item"
                                         : "expected ',' or '}' after a member");
            }
            // Remembered so that a trailing comma is reported at the comma, not at the bracket,
            // which may be lines further down.
            Mark comma = Here();
            ++pos_;
            if (!SkipSpace()) return false;
            if (Peek() == close) return Fail(comma, std::string("trailing comma before '") + close + "'");
            if (AtEnd()) return FailUnclosed();
            slot = isArray ? OpenItem(f) : OpenMember(f);
            if (!slot) return false;
            break;
        }
    }
}

// Growing the vector may move earlier items, which is harmless because they are finished and no
// frame points to them any more.
Value* Parser::OpenItem(Frame& f) { return &f.value->items.emplace_back(); }

Value* Parser::OpenMember(Frame& f)
{
    if (Peek() != '"') {
        FailFound("expected a key in double quotes");
        return nullptr;
    }
    Mark keyAt = Here();
    std::string key;
    if (!ParseString(key)) return nullptr;

    std::vector<Member>& members = f.value->members;
    // Lines count from 1, so 0 stands for no earlier key.
    int firstLine = 0;
    if (f.keyLines.empty()) {
        for (const Member& m : members) {
            if (m.key == key) {
                firstLine = m.line;
                break;
            }
        }
        // An empty keyLines means the object is still being scanned. When the eighth key arrives,
        // the seven stored members and the new key go into the index together, and from then on
        // each key takes the branch below.
        if (!firstLine && members.size() + 1 >= kScanKeys) {
            for (const Member& m : members) f.keyLines.emplace(m.key, m.line);
            f.keyLines.emplace(key, keyAt.line);
        }
    } else {
        auto [it, inserted] = f.keyLines.try_emplace(key, keyAt.line);
        // try_emplace leaves an existing entry alone, so this is the line of the first occurrence.
        if (!inserted) firstLine = it->second;
    }
    if (firstLine) {
        Fail(keyAt, "duplicate key '" + Printable(key) + "' (first at line " + std::to_string(firstLine) + ")");
        return nullptr;
    }

    if (!SkipSpace()) return nullptr;
    if (Peek() != ':') {
        FailFound("expected ':' after key '" + Printable(key) + "'");
        return nullptr;
    }
    ++pos_;
    // The member is added once its key and colon have been accepted. The line stored is the key's
    // own, even if the colon or the value is on a later line.
    Member& m = members.emplace_back();
    m.key = std::move(key);
    m.line = keyAt.line;
    return &m.value;
}

bool Parser::ParseScalar(Value& v)
{
    int c = Peek();
    if (c == '"') {
        v.kind = Value::Kind::String;
        return ParseString(v.string);
    }
    // Digits must be tested before words, since IsWordChar accepts digits too.
    if (c == '-' || IsDigit(static_cast<unsigned char>(c))) return ParseNumber(v);
    if (IsWordChar(static_cast<unsigned char>(c))) return ParseWord(v);
    if (c == '\'') return Fail("strings must be in double quotes");
    return FailFound("expected a value");
}

// Takes the whole run of word characters before comparing, so trueish is reported as one unknown
// word and not as true followed by stray text. Case matters: True is unknown as well.
bool Parser::ParseWord(Value& v)
{
    Mark start = Here();
    size_t end = pos_;
    while (end < text_.size() && IsWordChar(static_cast<unsigned char>(text_[end]))) ++end;
    std::string_view word = text_.substr(pos_, end - pos_);
    if (word == "true" || word == "false") {
        v.kind = Value::Kind::Bool;
        v.boolean = word == "true";
    } else if (word == "null") {
        v.kind = Value::Kind::Null;
    } else if (word == "NaN" || word == "Infinity") {
        return Fail(start, "NaN and Infinity are not valid numbers");
    } else {
        constexpr size_t kShown = 40;
        std::string shown(word.substr(0, kShown));
        if (word.size() > kShown) shown += "...";
        return Fail(start, "unknown word '" + shown + "' (text values need double quotes)");
    }
    pos_ = end;
    return true;
}

// Walks the JSON grammar first and converts afterwards, because the number readers do not enforce
// all of it: from_chars would accept 007, for one. What follows the number is left for Run to
// judge.
bool Parser::ParseNumber(Value& v)
{
    Mark start = Here();
    auto digitHere = [&] { return !AtEnd() && IsDigit(static_cast<unsigned char>(text_[pos_])); };
    auto skipDigits = [&] {
        while (digitHere()) ++pos_;
    };

    if (Peek() == '-') ++pos_;
    if (!digitHere()) {
        // The cursor is already past the minus sign, so this catches -Infinity; without the sign
        // the word goes to ParseWord.
        if (text_.substr(pos_, 8) == "Infinity") return Fail(start, "NaN and Infinity are not valid numbers");
        return Fail(start, "expected a digit after '-'");
    }
    size_t intStart = pos_;
    if (text_[pos_] == '0') {
        ++pos_;
        if (digitHere()) return Fail(start, "leading zeros are not allowed in numbers");
    } else {
        skipDigits();
    }
    size_t intEnd = pos_;
    size_t fracStart = pos_;
    size_t fracEnd = pos_;
    bool integral = true;
    if (Peek() == '.') {
        integral = false;
        ++pos_;
        if (!digitHere()) return Fail("expected a digit after '.'");
        fracStart = pos_;
        skipDigits();
        fracEnd = pos_;
    }
    // Saturated: only its sign and rough size matter, when telling overflow from underflow below.
    int64_t exponent = 0;
    if (Peek() == 'e' || Peek() == 'E') {
        integral = false;
        ++pos_;
        bool negative = Peek() == '-';
        if (Peek() == '-' || Peek() == '+') ++pos_;
        if (!digitHere()) return Fail("expected a digit in the exponent");
        for (; digitHere(); ++pos_) {
            // Growth stops at ten digits at most, so the count cannot overflow however long the
            // exponent is, while the remaining digits are still stepped over.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text_[pos_] - '0');
        }
        if (negative) exponent = -exponent;
    }

    const char* first = text_.data() + start.pos;
    const char* last = text_.data() + pos_;
    v.kind = Value::Kind::Number;
    // Only plain digits with an optional minus come here; 1.0 and 1e3 do not. An integer that does
    // not fit leaves isInteger false and integer 0, and its value is then carried by number alone.
    if (integral) {
        auto [ptr, ec] = std::from_chars(first, last, v.integer);
        v.isInteger = ec == std::errc() && ptr == last;
        if (!v.isInteger) v.integer = 0;
    }
    const auto [end, ec] = ReadDouble(first, last, v.number);
    if (ec == std::errc::result_out_of_range) {
        // Either too big or too small for a double. Too small just becomes
        // zero; too big would be infinity, which the game can never want.
        // The value is at least 1 exactly when its leading digit sits at or
        // left of the units place.
        int64_t leading;  // power of ten just above the leading digit
        if (intEnd - intStart > 1 || text_[intStart] != '0') {
            // 12e400 gives 2 + 400 = 402, too large; 123e-400 gives 3 - 400 = -397, which becomes
            // zero.
            leading = static_cast<int64_t>(intEnd - intStart) + exponent;
        } else {
            size_t i = fracStart;
            while (i < fracEnd && text_[i] == '0') ++i;
            // Zeros after the point push the leading digit down: 0.001e400 has two of them, so
            // this is -2 + 400 = 398, too large.
            leading = -static_cast<int64_t>(i - fracStart) + exponent;
        }
        if (leading >= 1) return Fail(start, "number is too large for a double");
        // Keeps the sign, so a tiny negative number becomes negative zero.
        v.number = text_[start.pos] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != last) {
        return Fail(start, "malformed number");
    }
    return true;
}

// Moves the cursor only when all four digits are good. On failure cp may hold a partial value, so
// callers must not use it then.
bool Parser::ReadHex4(uint32_t& cp)
{
    if (text_.size() - pos_ < 4) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
        char c = text_[pos_ + i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        cp = cp * 16 + d;
    }
    pos_ += 4;
    return true;
}

bool Parser::ParseString(std::string& out)
{
    Mark start = Here();
    ++pos_;
    out.clear();
    const size_t limit = limits_.maxStringBytes;
    for (;;) {
        if (AtEnd()) return Fail(start, "unterminated string");
        unsigned char c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return true;
        }
        if (c == '\\') {
            Mark esc = Here();
            ++pos_;
            if (AtEnd()) return Fail(start, "unterminated string");
            char e = text_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t cp;
                if (!ReadHex4(cp)) return Fail(esc, "\\u must be followed by four hex digits");
                // A low surrogate is valid only as the second half of a pair, and the branch below
                // consumes that half itself.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail(esc, "unpaired UTF-16 surrogate in \\u escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    bool paired = text_.substr(pos_, 2) == "\\u";
                    if (paired) {
                        pos_ += 2;
                        paired = ReadHex4(low) && low >= 0xDC00 && low <= 0xDFFF;
                    }
                    if (!paired) return Fail(esc, "unpaired UTF-16 surrogate in \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                if (e > 0x20 && e < 0x7F) return Fail(esc, std::string("unknown escape '\\") + e + "'");
                return Fail(esc, "unknown escape: '\\' must be followed by one of \"\\/bfnrtu");
            }
        } else if (c < 0x20) {
            if (c == '\n') return Fail("line break inside a string (close the quote, or write \\n)");
            return Fail("control character " + Hex(c) + " inside a string (write it as an escape)");
        } else if (c < 0x80) {
            // Copy a run of plain ASCII at once, but never far past the limit.
            size_t end = pos_;
            // The run may go one byte over the limit, so that the check at the end of the loop
            // sees it. With a limit of 10 and 4 bytes already in out, at most 7 are copied, making
            // 11. When out is exactly full one byte is still taken, so the loop always advances.
            size_t stop = std::min(text_.size(), pos_ + (limit - std::min(limit, out.size())) + 1);
            while (end < stop) {
                unsigned char b = static_cast<unsigned char>(text_[end]);
                if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
                ++end;
            }
            out.append(text_.data() + pos_, end - pos_);
            pos_ = end;
        } else {
            size_t n = Utf8Length(text_, pos_);
            if (n == 0) return Fail("invalid UTF-8 in string (byte " + Hex(c) + ")");
            out.append(text_.data() + pos_, n);
            pos_ += n;
        }
        // Tested after each piece is added, while a closing quote returns earlier, so a string of
        // exactly the limit is accepted.
        if (out.size() > limit) return Fail(start, "string longer than " + std::to_string(limit) + " bytes");
    }
}

}  // namespace

// Builds the tree in a local Value and hands it over at the end. On failure out becomes an empty
// Value, so a caller sees neither a half-read tree nor its previous contents.
bool Parse(std::string_view text, Value& out, Error& err, const Limits& limits)
{
    err = Error{};
    Value doc;
    bool ok = false;
#if defined(__cpp_exceptions)
    // Only running out of memory is turned into an error here; any other exception passes to the
    // caller. In a build without exceptions the plain call below is used.
    try {
        ok = Parser(text, limits, err).Run(doc);
    } catch (const std::bad_alloc&) {
        // Replaces whatever the parser had recorded; 1, 1 is a fixed position, not the place where
        // memory ran out.
        err = Error{1, 1, "out of memory while reading the file"};
        ok = false;
    }
#else
    ok = Parser(text, limits, err).Run(doc);
#endif
    out = ok ? std::move(doc) : Value{};
    return ok;
}

}  // namespace engine::json
