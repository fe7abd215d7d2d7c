/*
 * Feeds small documents to Parse and checks the tree or the error that comes back. The tables hold
 * one text per row with the outcome it must give, and one loop runs every row, so a new rule of
 * the parser usually needs just a new row. A shared room text, with its line numbers written above
 * it, serves the tests of positions, of copying and of cut-off input. Lines and columns count from
 * 1 throughout, and the expected errors are fragments of the message, not the whole of it.
 */
#include "scene/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::json {
namespace {

using Kind = Value::Kind;

// The defaults are what a parsed null must look like, so a row names only what differs from it.
// The loop compares every field, which also proves that the unused ones stay at their defaults: a
// string must leave number at 0.
struct ValidCase {
    std::string text;
    Kind kind = Kind::Null;
    int line = 1;
    bool boolean = false;
    double number = 0;
    bool isInteger = false;
    int64_t integer = 0;
    std::string string = {};
};

TEST(JsonParse, ReadsScalars)
{
    const ValidCase cases[] = {
        {.text = "null"},
        {.text = "true", .kind = Kind::Bool, .boolean = true},
        {.text = " false ", .kind = Kind::Bool},
        {.text = "0", .kind = Kind::Number, .isInteger = true},
        {.text = "-0", .kind = Kind::Number, .isInteger = true},
        {.text = "42", .kind = Kind::Number, .number = 42, .isInteger = true, .integer = 42},
        {.text = "-9223372036854775808",
         .kind = Kind::Number,
         .number = -9223372036854775808.0,
         .isInteger = true,
         .integer = std::numeric_limits<int64_t>::min()},
        {.text = "9223372036854775808", .kind = Kind::Number, .number = 9223372036854775808.0},
        {.text = "1.5", .kind = Kind::Number, .number = 1.5},
        {.text = "1E3", .kind = Kind::Number, .number = 1000},
        {.text = "-2.5e-3", .kind = Kind::Number, .number = -2.5e-3},
        {.text = "1.7976931348623157e308", .kind = Kind::Number, .number = 1.7976931348623157e308},
        {.text = "123e-400", .kind = Kind::Number},  // underflow is just zero
        {.text = R"("")", .kind = Kind::String},
        {.text = R"("a\"b\\c\/\n\t")", .kind = Kind::String, .string = "a\"b\\c/\n\t"},
        {.text = R"("\u00e9\u20AC")", .kind = Kind::String, .string = "\xC3\xA9\xE2\x82\xAC"},
        {.text = R"("\ud83d\uDE00")", .kind = Kind::String, .string = "\xF0\x9F\x98\x80"},
        {.text = R"("\u0000")", .kind = Kind::String, .string = std::string(1, '\0')},
        {.text = "\"h\xC3\xA9\xF0\x9F\x98\x80 \xEF\xBB\xBF\"",
         .kind = Kind::String,
         .string = "h\xC3\xA9\xF0\x9F\x98\x80 \xEF\xBB\xBF"},
        {.text = "\xEF\xBB\xBF 7", .kind = Kind::Number, .number = 7, .isInteger = true, .integer = 7},
        {.text = "/* a */ 7 // b", .kind = Kind::Number, .number = 7, .isInteger = true, .integer = 7},
        {.text = "/**/7/***/", .kind = Kind::Number, .number = 7, .isInteger = true, .integer = 7},
        {.text = "// x\n/* y\n */\r\ntrue\n// end", .kind = Kind::Bool, .line = 4, .boolean = true},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        Error err;
        ASSERT_TRUE(Parse(c.text, v, err)) << err.line << ":" << err.column << ": " << err.message;
        EXPECT_STREQ(v.KindName(), Value::KindName(c.kind));
        EXPECT_EQ(v.line, c.line);
        EXPECT_EQ(v.boolean, c.boolean);
        // An exact comparison on purpose: the parser must round to the same double as the compiler
        // does for the literal in the row. It cannot tell -0 from 0, since the two compare equal.
        EXPECT_EQ(v.number, c.number);
        EXPECT_EQ(v.isInteger, c.isInteger);
        EXPECT_EQ(v.integer, c.integer);
        EXPECT_EQ(v.string, c.string);
    }
}

// Lines:           1  2  3  4  5  6  7  8  9 10 11 12 13
constexpr const char* kRoom = R"(// room 1
{
  /* the room's
     display name */ "name": "Caf\u00e9\nRoom",
  "items": [
    1,
    {"id": "key",
     "x": 3}
  ],
  "door"
     :
       true
}
)";

// Only real line breaks change; the \n written in the room's name is a backslash and a letter in
// the raw string, so the parsed name is the same for both texts.
std::string WithCrLf(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(JsonParse, KeepsLinesAndOrder)
{
    for (const std::string& text : {std::string(kRoom), WithCrLf(kRoom)}) {
        Value doc;
        Error err;
        ASSERT_TRUE(Parse(text, doc, err)) << err.line << ": " << err.message;
        ASSERT_EQ(doc.kind, Kind::Object);
        EXPECT_EQ(doc.line, 2);
        ASSERT_EQ(doc.members.size(), 3u);
        // Members stay in the order of the file; sorted by key, door would come first.
        EXPECT_EQ(doc.members[0].key, "name");
        EXPECT_EQ(doc.members[1].key, "items");
        EXPECT_EQ(doc.members[2].key, "door");

        const Member* name = doc.FindMember("name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->line, 4);
        EXPECT_EQ(name->value.line, 4);
        EXPECT_EQ(name->value.string, "Caf\xC3\xA9\nRoom");

        const Value* items = doc.Find("items");
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->kind, Kind::Array);
        EXPECT_EQ(items->line, 5);
        ASSERT_EQ(items->items.size(), 2u);
        EXPECT_EQ(items->items[0].line, 6);
        const Value& key = items->items[1];
        EXPECT_EQ(key.line, 7);
        ASSERT_NE(key.FindMember("x"), nullptr);
        EXPECT_EQ(key.FindMember("x")->line, 8);
        EXPECT_EQ(key.Find("x")->integer, 3);
        EXPECT_EQ(key.Find("id")->line, 7);

        const Member* door = doc.FindMember("door");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->line, 10);
        EXPECT_EQ(door->value.line, 12);
        EXPECT_TRUE(door->value.boolean);

        EXPECT_EQ(doc.Find("nope"), nullptr);
        EXPECT_EQ(items->Find("name"), nullptr);  // not an object
    }
}

TEST(JsonParse, ValuesOwnTheirTreeAndOutputIsReplaced)
{
    Value v;
    Error err;
    ASSERT_TRUE(Parse(kRoom, v, err));
    // The copy has to be taken first, as the move on the next line leaves v without a dependable
    // content.
    Value copy = v;
    Value moved = std::move(v);

    ASSERT_TRUE(Parse("[7]", v, err));
    EXPECT_TRUE(v.members.empty());
    ASSERT_EQ(v.items.size(), 1u);

    // v still holds [7] from the parse before, so this shows that a failed parse resets the output
    // instead of leaving the old or a half-built value.
    EXPECT_FALSE(Parse("[7,]", v, err));
    EXPECT_EQ(v.kind, Kind::Null);
    EXPECT_TRUE(v.items.empty());

    // v has been overwritten twice by now. Both trees must still reach the nested id, which fails
    // if a copy or a move shares nodes with its source.
    for (const Value* doc : {&copy, &moved}) {
        const Value* items = doc->Find("items");
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->items.size(), 2u);
        EXPECT_EQ(items->items[1].Find("id")->string, "key");
    }
}

// phrase needs only to occur somewhere in the message, so the wording around it may change freely,
// while line and column must match exactly.
struct BrokenCase {
    std::string text;
    int line;
    int column;
    std::string phrase;
};

// An object big enough for the duplicate check to use its hash index:
// "k<i>" on line i + 2, then "k3" (first at line 5) again on line 22.
std::string ManyKeysThenDuplicate()
{
    std::string text = "{";
    for (int i = 0; i < 20; ++i) text += "\n\"k" + std::to_string(i) + "\": 0,";
    return text + "\n\"k3\": 1}";
}

TEST(JsonParse, RefusesBrokenFilesWithPosition)
{
    // The position is that of the culprit: the comma itself for a trailing comma, the second key
    // for a duplicate, the backslash for a bad escape, the opening quote for a string that never
    // ends. An unclosed bracket is reported where the text ends, with its own line in the message.
    // A leading byte-order mark takes up no column. 0.001e312 is refused for its value, 1e309,
    // which no double can hold.
    const BrokenCase cases[] = {
        {"", 1, 1, "empty document"},
        {"  // nothing here\n", 2, 1, "empty document"},
        {"{\n  \"a\": 1,\n  \"a\": 2\n}", 3, 3, "duplicate key 'a' (first at line 2)"},
        {ManyKeysThenDuplicate(), 22, 1, "duplicate key 'k3' (first at line 5)"},
        {"[1, 2,]", 1, 6, "trailing comma"},
        {"{\"a\": 1,\n}", 1, 8, "trailing comma"},
        {"[1 2]", 1, 4, "expected ','"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"{a: 1}", 1, 2, "double quotes"},
        {"['x']", 1, 2, "double quotes"},
        {"[nul]", 1, 2, "unknown word 'nul'"},
        {"012", 1, 1, "leading zeros"},
        {"-", 1, 1, "digit after '-'"},
        {"1.", 1, 3, "digit after '.'"},
        {"1e+", 1, 4, "exponent"},
        {"[1e309]", 1, 2, "too large"},
        {"0.001e312", 1, 1, "too large"},
        {"NaN", 1, 1, "NaN and Infinity"},
        {"[-Infinity]", 1, 2, "NaN and Infinity"},
        {"{} x", 1, 4, "after the document"},
        {"\"\xC3\xA9\" x", 1, 5, "after the document"},  // columns count characters
        {" \xEF\xBB\xBF"
         "1",
         1, 2, "byte-order mark"},
        {"\xEF\xBB\xBF@", 1, 1, "found '@'"},
        {"[\xE2\x80\x9Cx\xE2\x80\x9D]", 1, 2, "found '\xE2\x80\x9C'"},
        {"/* one\n two */ @", 2, 9, "expected a value, found '@'"},
        {"\"a\xFF\"", 1, 3, "invalid UTF-8"},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},      // overlong '/'
        {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},  // encoded surrogate
        {"\"\xE2\x82\"", 1, 2, "invalid UTF-8"},      // cut short
        {"\"a\tb\"", 1, 3, "control character 0x09"},
        {"{\"a\":\n \"two\nlines\"}", 2, 6, "line break inside a string"},
        {"[\"abc", 1, 2, "unterminated string"},
        {R"("\q")", 1, 2, "unknown escape '\\q'"},
        {R"("\u12")", 1, 2, "four hex digits"},
        {R"("\ud800")", 1, 2, "unpaired"},
        {R"("x\ud800\u0041")", 1, 3, "unpaired"},
        {R"("\udc00")", 1, 2, "unpaired"},
        {"1 /* never closed", 1, 3, "unterminated comment"},
        {"1 / 2", 1, 3, "stray '/'"},
        {"[1,\n 2", 2, 3, "'[' from line 1 is never closed"},
        {"{\"a\": [\n", 2, 1, "never closed"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        Error err;
        ASSERT_FALSE(Parse(c.text, v, err));
        EXPECT_EQ(err.line, c.line) << err.message;
        EXPECT_EQ(err.column, c.column) << err.message;
        EXPECT_NE(err.message.find(c.phrase), std::string::npos) << err.message;
    }
}

TEST(JsonParse, LimitsAreInclusive)
{
    struct Case {
        // A row sets one limit and the others keep their defaults, so a refusal can come only from
        // the limit being tested.
        Limits limits;
        std::string text;
        bool ok;
        int column;
        std::string phrase;
    };
    const Case cases[] = {
        {{.maxBytes = 8}, "[1,2,30]", true, 0, ""},
        {{.maxBytes = 8}, "[1,2,@@]x", false, 1, "over the limit of 8"},  // before any parsing
        {{.maxDepth = 3}, "[{\"a\":[1]}]", true, 0, ""},
        {{.maxDepth = 3}, "[{\"a\":[[]]}]", false, 8, "deeper than 3"},
        {{.maxStringBytes = 4}, "\"abcd\"", true, 0, ""},
        {{.maxStringBytes = 4}, R"("\u00e9\u00e9")", true, 0, ""},
        {{.maxStringBytes = 4}, "\"abcde\"", false, 1, "longer than 4 bytes"},
        {{.maxStringBytes = 4}, R"("ab\u00e9x")", false, 1, "longer than 4 bytes"},
        {{.maxStringBytes = 4}, "{\"abcde\": 1}", false, 2, "longer than 4 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        Error err;
        EXPECT_EQ(Parse(c.text, v, err, c.limits), c.ok) << err.message;
        if (!c.ok) {
            EXPECT_EQ(err.line, 1);
            EXPECT_EQ(err.column, c.column);
            EXPECT_NE(err.message.find(c.phrase), std::string::npos) << err.message;
        }
    }
}

// The depth limit has to stop the parser at level 65; following 100000 levels by recursion could
// exhaust the stack. The object text is 500000 bytes long, so this also relies on the default
// maxBytes being larger, or the message would be about size.
TEST(JsonParse, NestingBombIsRefusedNotRecursed)
{
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    for (const std::string& text : {std::string(100000, '['), objects}) {
        Value v;
        Error err;
        ASSERT_FALSE(Parse(text, v, err));
        EXPECT_EQ(err.line, 1);
        EXPECT_NE(err.message.find("deeper than 64"), std::string::npos) << err.message;
    }
}

TEST(JsonParse, EveryTruncationFailsCleanly)
{
    const std::string text = kRoom;
    // One past the last closing brace. The loop stops short of it because that prefix is already a
    // whole document, with only the final line break missing.
    const size_t complete = text.rfind('}') + 1;
    for (size_t n = 0; n < complete; ++n) {
        SCOPED_TRACE(n);
        // An exact-size copy, so a sanitizer build catches any read past the end.
        const std::vector<char> cut(text.begin(), text.begin() + n);
        Value v;
        Error err;
        // The bytes have no terminating zero, so the parser must go by the view's length alone. At
        // n = 0 the view is empty and its pointer may be null.
        ASSERT_FALSE(Parse(std::string_view(cut.data(), cut.size()), v, err));
        EXPECT_GE(err.line, 1);
        EXPECT_LE(err.line, 13);
        EXPECT_FALSE(err.message.empty());
    }
}

}  // namespace
}  // namespace engine::json
