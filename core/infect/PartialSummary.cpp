/*
 * Writes and reads the partial summary of an infection batch: a header naming the networks, run
 * count, seed and settings digest, then one line of three sums per network. The sums are written
 * as hexadecimal floating point, so reading them back gives the same doubles bit for bit. The
 * reader checks the header with a Cursor and splits each sum line as a stream. It throws an
 * InputError naming the file and line at the first thing out of form, so a part from an unfinished
 * or foreign run is refused before it is joined.
 */
#include "infect/PartialSummary.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "io/Errors.h"
#include "io/LineReader.h"
#include "io/TextWriter.h"

namespace vellamy {
namespace {

// The largest value an int32 holds; a header with more runs is refused before Runs is narrowed to
// int32.
constexpr std::int64_t kMaxRuns = 2147483647;

// std::to_chars in hex form writes no prefix, e.g. 12.0 as "1.8p+3" and -1.0 as "-1p+0"; the
// prefix goes in after any sign, giving "0x1.8p+3" and "-0x1p+0".
std::string HexReal(double value) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::hex);
    std::string text(digits, result.ptr);
    // A text holding n or i is nan or inf and is left without a prefix; ParseHexReal then refuses
    // it because it lacks "0x".
    if (text.find_first_of("ni") != std::string::npos) return text;  // nan, inf
    text.insert(text[0] == '-' ? 1 : 0, "0x");
    return text;
}

// Only the form HexReal writes: "0x" (after a sign), hexadecimal digits, a finite value.
bool ParseHexReal(std::string text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    // std::from_chars in hex form takes no prefix, so "0x" must be present and is cut out before
    // parsing: "-0x1p+0" becomes "-1p+0".
    if (text.compare(digits, 2, "0x") != 0) return false;
    text.erase(digits, 2);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::hex);
    // The whole rest must be consumed, so trailing characters such as "0x1p+0z" fail.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Reads `text` from `at` on: the literal pieces exactly, each number as 1 to 18 decimal digits.
class Cursor {
public:
    explicit Cursor(const std::string& text) : text_(text) {}
    bool Literal(std::string_view piece) {
        if (text_.compare(at_, piece.size(), piece) != 0) return false;
        at_ += piece.size();
        return true;
    }
    bool Number(std::int64_t& value) {
        const auto result = std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
        const std::size_t length = static_cast<std::size_t>(result.ptr - (text_.data() + at_));
        // from_chars takes a leading minus for a signed type, so a minus is refused here; the cap
        // of 18 digits keeps every accepted number below 10^18, inside int64.
        if (result.ec != std::errc() || length == 0 || length > 18 || text_[at_] == '-') return false;
        at_ += length;
        return true;
    }
    bool AtEnd() const { return at_ == text_.size(); }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

// Accepts exactly "pwmeta.A-B.txt" with decimal A and B, e.g. "pwmeta.3-5.txt" gives first 3 and
// last 5; it does not check that first <= last.
bool ParsePartialSummaryName(const std::string& name, std::int64_t& first, std::int64_t& last) {
    Cursor cursor(name);
    return cursor.Literal("pwmeta.") && cursor.Number(first) && cursor.Literal("-") && cursor.Number(last) &&
           cursor.Literal(".txt") && cursor.AtEnd();
}

std::string PartialSummaryName(std::int64_t first, std::int64_t last) {
    return "pwmeta." + std::to_string(first) + "-" + std::to_string(last) + ".txt";
}

std::string SettingsDigest(const std::vector<std::string>& paths, const std::string& stem) {
    // 64-bit FNV-1a over every file's bytes, with a zero byte after each file, then the stem; the
    // separator keeps files "ab"+"c" and "a"+"bc" from hashing alike.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    auto add = [&hash](const char* data, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k) hash = (hash ^ static_cast<unsigned char>(data[k])) * 1099511628211ull;
    };
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        char block[1 << 14];
        while (in.read(block, sizeof block) || in.gcount() > 0) add(block, static_cast<std::size_t>(in.gcount()));
        add("\0", 1);
    }
    add(stem.data(), stem.size());
    char text[17];
    // 16 lower-case hex digits with leading zeros, the form ReadPartialSummary demands of the
    // settings field.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void WritePartialSummaryHeader(TextWriter& file, std::int64_t first, std::int64_t last, std::int64_t netCount,
                               std::int32_t runs, std::uint64_t seed, const std::string& settings) {
    file.Text("Partial summary of networks ").Integer(first).Text("-").Integer(last).Text(" of ").Integer(netCount);
    // The seed goes out as unsigned decimal text, which the reader parses back into a uint64.
    file.Text(", ").Integer(runs).Text(" runs each, seed ").Text(std::to_string(seed)).Text(", settings ").Text(settings);
    file.EndLine();
}

void WritePartialSummaryLine(TextWriter& file, std::int64_t network, const NetworkSums& sums) {
    file.Integer(network).Text(" ").Text(HexReal(sums.Infected)).Text(" ").Text(HexReal(sums.MeanDistance));
    file.Text(" ").Text(HexReal(sums.DistanceVariance));
    file.EndLine();
}

PartialSummary ReadPartialSummary(const std::string& path, const std::string& displayName) {
    LineReader reader(path, displayName);
    PartialSummary summary;
    std::string line;
    int lineNumber = 0;
    auto next = [&] {
        if (!reader.Next(line)) return false;
        lineNumber = static_cast<int>(reader.Line());
        return true;
    };
    std::int64_t runs = 0;
    // The cursor holds a reference to `line`, so it sees the header once next() has filled it in
    // the condition below.
    Cursor cursor(line);
    if (!next() || !cursor.Literal("Partial summary of networks ") || !cursor.Number(summary.First) ||
        !cursor.Literal("-") || !cursor.Number(summary.Last) || !cursor.Literal(" of ") ||
        !cursor.Number(summary.NetCount) || !cursor.Literal(", ") || !cursor.Number(runs) ||
        !cursor.Literal(" runs each") || runs > kMaxRuns)
        throw InputError("The file is no partial summary of an infection batch", displayName, 1);
    // Text after "runs each" must be ", seed S, settings D"; a header that ends at "runs each"
    // leaves Seed and Settings empty.
    if (!cursor.AtEnd()) {
        std::string seed = line.substr(line.find(" runs each") + 10), settings;
        if (seed.rfind(", seed ", 0) != 0 || seed.find(", settings ") == std::string::npos)
            throw InputError("The file is no partial summary of an infection batch", displayName, 1);
        settings = seed.substr(seed.find(", settings ") + 11);
        // Drops the 7 characters of ", seed " and keeps the text up to ", settings ".
        seed = seed.substr(7, seed.find(", settings ") - 7);
        std::uint64_t value = 0;
        const auto result = std::from_chars(seed.data(), seed.data() + seed.size(), value);
        if (result.ec != std::errc() || result.ptr != seed.data() + seed.size() || seed.empty() || settings.size() != 16 ||
            settings.find_first_not_of("0123456789abcdef") != std::string::npos)
            throw InputError("The file is no partial summary of an infection batch", displayName, 1);
        summary.Seed = value;
        summary.Settings = settings;
    }
    summary.Runs = static_cast<std::int32_t>(runs);
    // First must be at least 1, First <= Last <= NetCount, and there must be at least one run;
    // e.g. networks 3-5 of 4 are refused.
    if (summary.First < 1 || summary.Last < summary.First || summary.Last > summary.NetCount || summary.Runs < 1)
        throw InputError("The header names networks " + std::to_string(summary.First) + "-" +
                             std::to_string(summary.Last) + " of " + std::to_string(summary.NetCount) + " and " +
                             std::to_string(summary.Runs) + " runs, which cannot be",
                         displayName, 1);

    for (std::int64_t k = summary.First; k <= summary.Last; ++k) {
        const bool got = next();
        // An empty line, or the end of the file, before network Last means the writing run
        // stopped; at the end of the file the line reported is the one after the last read.
        if (!got || line.empty())
            throw InputError("The partial summary ends before network " + std::to_string(k) + " of " +
                                 std::to_string(summary.First) + "-" + std::to_string(summary.Last) +
                                 ": its run did not finish",
                             displayName, got ? lineNumber : lineNumber + 1);
        std::istringstream fields(line);
        std::string network, infected, mean, variance, rest;
        fields >> network >> infected >> mean >> variance;
        NetworkSums sums;
        // The network field must be exactly k's decimal form, with no leading zero or sign, and a
        // fifth field is refused.
        if (network != std::to_string(k) || (fields >> rest) || !ParseHexReal(infected, sums.Infected) ||
            !ParseHexReal(mean, sums.MeanDistance) || !ParseHexReal(variance, sums.DistanceVariance))
            throw InputError("Expected the sums of network " + std::to_string(k) +
                                 ": the network number and three finite hexadecimal reals",
                             displayName, lineNumber);
        if (sums.Infected < 0 || sums.MeanDistance < 0 || sums.DistanceVariance < 0)
            throw InputError("The sums of network " + std::to_string(k) + " are negative: no runs give them",
                             displayName, lineNumber);
        summary.Sums.push_back(sums);
    }
    // Only empty lines may follow the last network.
    while (next())
        if (!line.empty())
            throw InputError("The partial summary holds more lines than its networks " + std::to_string(summary.First) +
                                 "-" + std::to_string(summary.Last),
                             displayName, lineNumber);
    return summary;
}

}  // namespace vellamy
