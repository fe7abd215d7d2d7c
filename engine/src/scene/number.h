#pragma once
// Decimal numbers read into a double as std::from_chars reads them (its
// general format, which a few C++ libraries lack for doubles: libc++, in
// the browser build), whatever locale the C library was left in.
#include <system_error>

namespace engine {

struct DoubleRead {
    const char* end;  // past the number; `first` when there is none
    std::errc error;  // invalid_argument: no number; result_out_of_range:
                      // too large or too small for a double
};

// An optional '-', digits with an optional '.' and fraction (or '.' and a
// fraction), and an optional exponent; the longest such start of [first,
// last). `value` is left alone unless the result is a number in range.
// Unlike std::from_chars, "inf" and "nan" are not numbers: no scene value or
// picture size may be one.
DoubleRead ReadDouble(const char* first, const char* last, double& value);

}  // namespace engine
