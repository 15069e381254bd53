#pragma once
// Number texts of the files and the window, independent of the C and Qt locale:
// files always use a point as decimal separator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellamy {

// Default real form, width 23: sign position, one digit, point, 14 digits, E, exponent sign
// and 4 digits (" 1.50000000000000E+0000"). NaN is "Nan", infinities "+Inf"/"-Inf", right-aligned.
std::string FormatReal(double value);

// Fixed point with `decimals` decimals, right-aligned in `width`, written in full when wider.
std::string FormatFixed(double value, int width, int decimals);

// General form with 4 significant digits for the elapsed-time message: 12.35, 0.5, 312, 1.235E4.
std::string FormatGeneral4(double value, char decimalSeparator = '.');

// "Done in " + FormatGeneral4(seconds) + " seconds".
std::string DoneMessage(double seconds, char decimalSeparator = '.');

// Parsers of one whole token (no blanks). Empty optional when the text does not convert.
std::optional<std::int32_t> ParseInteger(std::string_view token);  // optional sign, digits, 32-bit
std::optional<double> ParseReal(std::string_view token);           // sign, digits, point, exponent

// An integer field of the window or the command line: blanks before, optional sign, digits,
// 32-bit range, nothing else. Throws FieldError("'text' is not a valid integer value").
std::int32_t ConvertIntegerField(const std::string& text);

// A seed field: blanks before, optional '+', digits, 0..18446744073709551615, nothing else.
// Throws the same FieldError as ConvertIntegerField.
std::uint64_t ConvertSeedField(const std::string& text);

}  // namespace vellamy
