// The scene's number reader must read as std::from_chars does where the
// C++ library has it (here), since the browser build has only this one.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "scene/number.h"

namespace engine {
namespace {

// Every text is read twice, by std::from_chars and by ReadDouble, and the end position, the error
// and the value must all agree. A new case needs only its text, since the library supplies the
// expected answer.
TEST(ReadDouble, ReadsAsFromCharsDoes)
{
    const char* cases[] = {
        "0",
        "-0",
        "42",
        "1.5",
        "-2.5e-3",
        "1E3",
        "1e+3",
        ".5",
        "5.",
        "-.5",
        "0.1",
        "1.7976931348623157e308",
        "123456789012345678901234567890",
        "4.9e-324",
        "1e-310",  // subnormals
        "1e309",
        "-1e309",
        "123e-400",  // out of range
        "12px",
        "3.5mm",
        "1e",
        "1e+",
        "1e-x",
        "1.e5",
        "2.5.6",
        "7 ",
        "0x10",
        "00012",
        "1_000",
        "",
        "-",
        ".",
        "-.",
        "e5",
        "+1",
        " 1",
        "-x",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        const char* last = text + std::strlen(text);
        // Both start at the same odd value because from_chars leaves its output alone on failure.
        // For "-" or "1e309" want stays -99, so got must stay -99 too.
        double want = -99, got = -99;
        const auto expected = std::from_chars(text, last, want);
        const DoubleRead read = ReadDouble(text, last, got);
        // Offsets show how much was taken: "12px" stops at 2, and "1e+" at 1 because an exponent
        // without digits is not part of the number.
        EXPECT_EQ(read.end - text, expected.ptr - text);
        EXPECT_EQ(read.error, expected.ec);
        EXPECT_EQ(got, want);
    }
}

// These words have a test of their own because std::from_chars accepts them, so comparing against
// it would demand the opposite result.
TEST(ReadDouble, TakesNoInfinityOrNan)
{
    for (const char* text : {"inf", "-inf", "infinity", "nan", "NAN(1)"}) {
        SCOPED_TRACE(text);
        double v = -99;
        const DoubleRead read = ReadDouble(text, text + std::strlen(text), v);
        EXPECT_EQ(read.error, std::errc::invalid_argument);
        EXPECT_EQ(read.end, text);
        EXPECT_EQ(v, -99);
    }
}

}  // namespace
}  // namespace engine
