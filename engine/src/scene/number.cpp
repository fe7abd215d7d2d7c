#include "scene/number.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool Digit(const char* p, const char* last) { return p < last && *p >= '0' && *p <= '9'; }

}  // namespace

DoubleRead ReadDouble(const char* first, const char* last, double& value)
{
    // The span is found here, not by strtod, which would also take hexadecimal,
    // a '+' and leading spaces.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* digits = p;
    while (Digit(p, last)) ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* fraction = p + 1;
        const char* q = fraction;
        while (Digit(q, last)) ++q;
        if (any || q > fraction) {
            any = true;
            p = q;
        }
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (Digit(q, last)) {
            while (Digit(q, last)) ++q;
            p = q;
        }
    }
    // strtod reads the decimal point of the C library's current locale.
    std::string text(first, p);
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] && !point[1] && point[0] != '.') std::replace(text.begin(), text.end(), '.', point[0]);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // strtod also says ERANGE for a subnormal result, which std::from_chars
    // gives as it is: only infinity and zero from digits that are not all
    // zeros are out of range.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace engine
