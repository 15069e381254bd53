#include "infect/PartialSummary.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>

#include "io/Errors.h"
#include "io/TextWriter.h"

namespace vellamy {
namespace {

std::string HexReal(double value) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::hex);
    std::string text(digits, result.ptr);
    if (text.find_first_of("ni") != std::string::npos) return text;  // nan, inf
    text.insert(text[0] == '-' ? 1 : 0, "0x");
    return text;
}

bool ParseHexReal(std::string text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (text.compare(digits, 2, "0x") == 0) text.erase(digits, 2);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::hex);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string PartialSummaryName(std::int64_t first, std::int64_t last) {
    return "pwmeta." + std::to_string(first) + "-" + std::to_string(last) + ".txt";
}

void WritePartialSummaryHeader(TextWriter& file, std::int64_t first, std::int64_t last, std::int64_t netCount,
                               std::int32_t runs) {
    file.Text("Partial summary of networks ").Integer(first).Text("-").Integer(last).Text(" of ").Integer(netCount);
    file.Text(", ").Integer(runs).Text(" runs each");
    file.EndLine();
}

void WritePartialSummaryLine(TextWriter& file, std::int64_t network, const NetworkSums& sums) {
    file.Integer(network).Text(" ").Text(HexReal(sums.Infected)).Text(" ").Text(HexReal(sums.MeanDistance));
    file.Text(" ").Text(HexReal(sums.DistanceVariance));
    file.EndLine();
}

PartialSummary ReadPartialSummary(const std::string& path, const std::string& displayName) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(FileErrorCode(errno ? errno : ENOENT), displayName);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::istringstream text(whole.str());

    PartialSummary summary;
    std::string line;
    int lineNumber = 0;
    auto next = [&] {
        if (!std::getline(text, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;
        return true;
    };
    static const std::regex header(R"(Partial summary of networks ([0-9]{1,18})-([0-9]{1,18}) of ([0-9]{1,18}), ([0-9]{1,9}) runs each)");
    std::smatch match;
    if (!next() || !std::regex_match(line, match, header))
        throw InputError("The file is no partial summary of an infection batch", displayName, 1);
    summary.First = std::stoll(match[1]);
    summary.Last = std::stoll(match[2]);
    summary.NetCount = std::stoll(match[3]);
    summary.Runs = std::stoi(match[4]);
    if (summary.First < 1 || summary.Last < summary.First || summary.Last > summary.NetCount || summary.Runs < 1)
        throw InputError("The header names networks " + std::to_string(summary.First) + "-" +
                             std::to_string(summary.Last) + " of " + std::to_string(summary.NetCount) + " and " +
                             std::to_string(summary.Runs) + " runs, which cannot be",
                         displayName, 1);

    for (std::int64_t k = summary.First; k <= summary.Last; ++k) {
        const bool got = next();
        if (!got || line.empty())
            throw InputError("The partial summary ends before network " + std::to_string(k) + " of " +
                                 std::to_string(summary.First) + "-" + std::to_string(summary.Last) +
                                 ": its run did not finish",
                             displayName, got ? lineNumber : lineNumber + 1);
        std::istringstream fields(line);
        std::string network, infected, mean, variance, rest;
        fields >> network >> infected >> mean >> variance;
        NetworkSums sums;
        if (network != std::to_string(k) || (fields >> rest) || !ParseHexReal(infected, sums.Infected) ||
            !ParseHexReal(mean, sums.MeanDistance) || !ParseHexReal(variance, sums.DistanceVariance))
            throw InputError("Expected the sums of network " + std::to_string(k) +
                                 ": the network number and three hexadecimal reals",
                             displayName, lineNumber);
        summary.Sums.push_back(sums);
    }
    while (next())
        if (!line.empty())
            throw InputError("The partial summary holds more lines than its networks " + std::to_string(summary.First) +
                                 "-" + std::to_string(summary.Last),
                             displayName, lineNumber);
    return summary;
}

}  // namespace vellamy
