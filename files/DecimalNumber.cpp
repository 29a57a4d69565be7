#include "files/DecimalNumber.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace Quilo {
namespace {

size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The grammar is checked here, before strtod sees the text: strtod itself also takes
// spaces, '+', hexadecimal and the names of infinity and NaN.
bool IsDecimalNumber(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t whole = SkipDigits(text, at);
    size_t digits = whole - at;
    at = whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = SkipDigits(text, at + 1);
        digits += fraction - at - 1;
        at = fraction;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponent = SkipDigits(text, at);
        if (exponent == at) return false;
        at = exponent;
    }
    return at == text.size();
}

} // namespace

bool ParseDecimalNumber(std::string_view text, double& value) {
    if (!IsDecimalNumber(text)) return false;
    // strtod rounds to nearest on every C library we build with, and reads '.' as the
    // decimal point: the program never changes the C locale.
    const std::string terminated(text);
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(terminated.c_str(), &end);
    if (errno == ERANGE || end != terminated.c_str() + terminated.size()) return false;
    value = parsed;
    return true;
}

} // namespace Quilo
