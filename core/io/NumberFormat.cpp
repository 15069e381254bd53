/*
 * Writes doubles in three layouts and parses integers, reals and seeds in stricter shapes than the
 * library parsers accept. Output goes through std::to_chars, so it does not depend on the locale,
 * and FormatGeneral4 takes its decimal separator as an argument. The parsers return an empty
 * optional on a malformed token, and the two field converters turn that into a FieldError naming
 * the whole field.
 */
#include "io/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "io/Errors.h"

namespace vellamy {
namespace {

std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Mantissa digits (without point) and decimal exponent of |value| rounded to `significant` digits.
void Scientific(double value, int significant, std::string& digits, int& exponent) {
    char buffer[64];
    // The precision is significant-1 digits after the point: 12345 at 4 digits gives "1.234e+04"
    // (to_chars rounds this exact half to even), so digits "1234" and exponent 4.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                significant - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    exponent = 0;
    // The exponent is read after its 'e', skipping a '+'; a '-' is left for from_chars, which
    // takes it for a signed integer.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// As Scientific, but a decimal half rounds away from zero (12345 gives 1.235E4), as the
// general number format does.
void ScientificHalfUp(double value, int significant, std::string& digits, int& exponent) {
    // 21 significant digits are drawn and rounding is done by hand on the digit after the kept
    // ones: 12345 at 4 gives "123450...", whose fifth digit '5' rounds "1234" up to "1235".
    Scientific(value, 21, digits, exponent);
    bool up = digits[static_cast<std::size_t>(significant)] >= '5';
    digits.resize(static_cast<std::size_t>(significant));
    if (!up) return;
    // A carry runs left through nines; when it passes the first digit, as for 9999.5 at 4, the
    // digits become "1000" and the exponent goes from 3 to 4.
    int p = significant - 1;
    while (p >= 0 && digits[static_cast<std::size_t>(p)] == '9') digits[static_cast<std::size_t>(p--)] = '0';
    if (p >= 0) {
        ++digits[static_cast<std::size_t>(p)];
    } else {
        digits[0] = '1';  // 9.99..: every digit is now 0
        ++exponent;
    }
}

}  // namespace

std::string FormatReal(double value) {
    // One sign character, 15 mantissa digits and the point, 'E', an exponent sign and four
    // exponent digits make 23 characters, e.g. 12.5 gives " 1.25000000000000E+0001".
    constexpr int width = 23;
    if (std::isnan(value)) return PadLeft("Nan", width);
    if (std::isinf(value)) return PadLeft(value > 0 ? "+Inf" : "-Inf", width);
    std::string digits;
    int exponent = 0;
    Scientific(value, 15, digits, exponent);
    if (value == 0) exponent = 0;
    std::string text;
    // A negative zero gets a blank, like a positive one.
    text += std::signbit(value) && value != 0 ? '-' : ' ';
    text += digits[0];
    text += '.';
    text += digits.substr(1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    text += std::string(4 - std::min<std::size_t>(4, e.size()), '0') + e;
    return text;
}

std::string FormatFixed(double value, int width, int decimals) {
    if (std::isnan(value)) return PadLeft("Nan", width);
    if (std::isinf(value)) return PadLeft(value > 0 ? "+Inf" : "-Inf", width);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zero is written without its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return PadLeft(text, width);
}

std::string FormatGeneral4(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    std::string digits;
    int exponent = 0;
    ScientificHalfUp(value, 4, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = value < 0 ? "-" : "";
    // Plain notation covers values from 0.0001 up to exponent 3 after rounding, so 9999.5, rounded
    // to 1E4, takes the scientific form.
    if (exponent < 4 && std::fabs(value) >= 0.0001) {
        if (exponent >= 0) {
            // For exponent e the first e+1 digits are the whole part, padded with zeros when fewer
            // remain: 1200 gives digits "12" and exponent 3, so "1200".
            std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
            whole += std::string(static_cast<std::size_t>(exponent + 1) - whole.size(), '0');
            text += whole;
            if (digits.size() > static_cast<std::size_t>(exponent + 1)) {
                text += decimalSeparator;
                text += digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            // Example: 0.375 has digits "375" and exponent -1, so no zeros come between point and
            // digits; 0.001 gives "0.001".
            text += '0';
            text += decimalSeparator;
            text += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        return text;
    }
    text += digits[0];
    if (digits.size() > 1) {
        text += decimalSeparator;
        text += digits.substr(1);
    }
    // The exponent has no '+' and no padding: 12345 gives "1.235E4", 0.00005 gives "5E-5".
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

std::string DoneMessage(double seconds, char decimalSeparator) {
    return "Done in " + FormatGeneral4(seconds, decimalSeparator) + " seconds";
}

std::optional<std::int32_t> ParseInteger(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    if (token.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : token) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // The magnitude may reach one past the int32 maximum so that -2147483648 parses; the
        // per-digit check also stops a long digit string before the 64-bit value overflows.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Here +2147483648 is refused while its negative is kept.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> ParseReal(std::string_view token) {
    // Validate the shape first: from_chars would also take "inf", "nan" and hex forms.
    std::size_t p = 0;
    bool negative = false;
    if (p < token.size() && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';
    std::size_t start = p;
    std::size_t digits = 0;
    while (p < token.size() && IsDigit(token[p])) ++p, ++digits;
    if (p < token.size() && token[p] == '.') {
        ++p;
        while (p < token.size() && IsDigit(token[p])) ++p, ++digits;
    }
    // At least one digit must stand before or after the point, so "." and "-" are refused while
    // "5." and ".5" pass.
    if (digits == 0) return std::nullopt;
    if (p < token.size() && (token[p] == 'e' || token[p] == 'E')) {
        ++p;
        if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
        std::size_t expDigits = 0;
        while (p < token.size() && IsDigit(token[p])) ++p, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (p != token.size()) return std::nullopt;
    // The sign stays out of body and is put back at the end.
    std::string body(token.substr(start));
    // from_chars wants a digit before the point.
    if (body[0] == '.') body = "0" + body;
    double value = 0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow gives an infinity, underflow zero, as the floating-point unit would.
        bool tiny = body.find_first_of("eE") != std::string::npos && body[body.find_first_of("eE") + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::int32_t ConvertIntegerField(const std::string& text) {
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    auto value = ParseInteger(std::string_view(text).substr(p));
    if (!value) throw FieldError(text);
    return *value;
}

std::uint64_t ConvertSeedField(const std::string& text) {
    std::string_view digits(text);
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    // A '-' is not skipped, so a negative seed reaches the digit loop and is refused there.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) throw FieldError(text);
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value*10+digit fits in 64 bits exactly when value is at most (max-digit)/10; the digit
        // test comes first, so a non-digit is refused before its value is used.
        if (!IsDigit(c) || value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) throw FieldError(text);
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace vellamy
