#pragma once
// The C++ library of the browser build's compiler has integer to_chars and from_chars only.
// The floating-point forms the engine and the player use, on top of the C library: the same
// texts in, the same values out (shortest text that reads back the same value).

#ifdef __cplusplus
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result vroomly_from_chars(const char* first, const char* last, double& value) {
    // No blanks or plus sign before the number, as from_chars.
    if (first == last || !(*first == '-' || *first == '.' || (*first >= '0' && *first <= '9')))
        return {first, errc::invalid_argument};
    if (*first == '-' && (last - first < 2 || !(first[1] == '.' || (first[1] >= '0' && first[1] <= '9'))))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    char* end = nullptr;
    double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (std::isinf(read)) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return vroomly_from_chars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    double wide = 0;
    from_chars_result result = vroomly_from_chars(first, last, wide);
    if (result.ec == errc{}) {
        if (std::abs(wide) > 3.4028234663852886e38) return {result.ptr, errc::result_out_of_range};
        value = static_cast<float>(wide);
    }
    return result;
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    char buffer[40];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    // Whole numbers stay written out ("100", not "1e+02").
    const double whole = std::floor(std::log10(std::max(std::abs(value), 1.0))) + 1;
    if (whole <= 17) precision = std::max(precision, static_cast<int>(whole));
    int n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(n));
    return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    char buffer[40];
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const double whole = std::floor(std::log10(std::max(std::abs(static_cast<double>(value)), 1.0))) + 1;
    if (whole <= 9) precision = std::max(precision, static_cast<int>(whole));
    int n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(n));
    return {first + n, errc{}};
}

}  // namespace std
#endif
