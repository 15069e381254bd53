#include "fit/DesignRows.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/LineReader.h"
#include "io/TextReader.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
// No number of a LogReg file is longer; a longer word is malformed.
constexpr std::size_t kLongestNumber = 63;

// The dyads of a LogReg file in their order: (1,2), (1,3) ... (1,N), (2,3) ... (N-1,N), N being
// one more than the number of lines of node 1. A file cut at a line end would otherwise fit as
// a smaller network.
class DyadOrder {
public:
    // Whether (i, j) is the next dyad; `expected` is the one that was due.
    bool Next(std::int64_t i, std::int64_t j, std::string& expected) {
        std::int64_t ei = 1, ej = 2;
        if (i_ > 0) {
            if (i_ == 1 && i == 1) {
                ei = 1, ej = j_ + 1;
            } else if (i_ == 1) {
                nodes_ = j_;
                ei = 2, ej = 3;
            } else if (j_ < nodes_) {
                ei = i_, ej = j_ + 1;
            } else {
                ei = i_ + 1, ej = i_ + 2;
            }
        }
        expected = Dyad(ei, ej);
        if (nodes_ > 0 && ei >= nodes_) {
            expected = "the file's end (N = " + std::to_string(nodes_) + " by the lines of node 1)";
            return false;
        }
        if (i != ei || j != ej) return false;
        i_ = i, j_ = j;
        return true;
    }
    // Whether the last dyad read is (N-1, N); `expected` is the one that was due next.
    bool Complete(std::string& expected) const {
        const std::int64_t nodes = i_ == 1 ? j_ : nodes_;
        if (i_ > 0 && i_ == nodes - 1 && j_ == nodes) return true;
        expected = i_ == 0 ? Dyad(1, 2) : j_ < nodes ? Dyad(i_, j_ + 1) : Dyad(i_ + 1, i_ + 2);
        return false;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    static std::string Dyad(std::int64_t i, std::int64_t j) {
        std::string text = "(";
        text += std::to_string(i);
        text += ',';
        text += std::to_string(j);
        text += ')';
        return text;
    }

private:
    std::int64_t i_ = 0, j_ = 0;  // the last dyad read
    std::int64_t nodes_ = 0;      // N, once the lines of node 1 are over
};

}  // namespace

LogRegFileRows::LogRegFileRows(std::string path, std::string name, const LogRegStops& stops,
                               std::int32_t attributeCount)
    : path_(std::move(path)), name_(std::move(name)), layout_(stops, attributeCount) {}

void LogRegFileRows::ForEachRow(const Visit& visit, Progress& progress, bool report) {
    InputFile file = OpenInputFile(path_, name_);
    double size = 0;
    if (report && std::fseek(file.get(), 0, SEEK_END) == 0) {
        size = static_cast<double>(std::ftell(file.get()));
        std::rewind(file.get());
    }

    // The value at each place of a line: i, j, the tie, the structural counts, the nested
    // stars, the attribute counts.
    const std::int32_t expected = layout_.ValuesPerLine();
    const std::int32_t countsFrom = 3, nestedFrom = countsFrom + layout_.StructuralCount;
    const std::int32_t attributesFrom = nestedFrom + layout_.NestedStarCount;
    std::vector<std::int64_t> counts(static_cast<std::size_t>(layout_.CountColumns()));
    char word[kLongestNumber + 1];
    std::size_t length = 0;
    bool tooLong = false;
    std::int32_t values = 0;
    int line = 1;
    bool tie = false;
    std::int64_t dyad[2] = {0, 0};
    DyadOrder order;

    auto integer = [&](std::string_view text) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) throw FileError(106, name_, line);
        return value;
    };
    auto endWord = [&] {
        if (length == 0 && !tooLong) return;
        if (tooLong) throw FileError(106, name_, line);
        const std::string_view text(word, length);
        const std::int32_t place = values++;
        length = 0;
        if (place >= expected) return;  // counted, refused at the line's end
        if (place < 2) {
            dyad[place] = integer(text);
        } else if (place == 2) {
            const std::int64_t value = integer(text);
            if (value != 0 && value != 1)
                throw InputError("The tie value " + std::to_string(value) + " must be 0 or 1", name_, line);
            tie = value == 1;
        } else if (place < nestedFrom) {
            counts[static_cast<std::size_t>(place - countsFrom)] = integer(text);
        } else if (place < attributesFrom) {
            if (!ParseReal(text)) throw FileError(106, name_, line);
        } else {
            counts[static_cast<std::size_t>(layout_.StructuralCount + place - attributesFrom)] = integer(text);
        }
    };
    std::int64_t lines = 0;
    double done = 0;
    auto endLine = [&] {
        endWord();
        if (values > 0) {
            if (values != expected)
                throw InputError("The line holds " + std::to_string(values) + " values; the stop sizes and the "
                                 "attribute count give " + std::to_string(expected),
                                 name_, line);
            std::string due;
            if (!order.Next(dyad[0], dyad[1], due))
                throw InputError("The line holds the dyad " + DyadOrder::Dyad(dyad[0], dyad[1]) + " where " + due +
                                     " is due: the lines run (1,2), (1,3) ... (N-1,N)",
                                 name_, line);
            visit(counts.data(), tie);
            if ((++lines & 0x3ff) == 0) progress.CheckStop();
        }
        values = 0;
        ++line;
    };

    std::vector<char> block(kBlockBytes);
    char last = '\n';
    for (bool first = true;; first = false) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        for (std::size_t at = first ? ByteOrderMarkLength({block.data(), got}) : 0; at < got; ++at) {
            const char c = block[at];
            const bool crLf = c == '\n' && last == '\r';
            last = c;
            if (c == '\r' || (c == '\n' && !crLf))
                endLine();
            else if (crLf)
                continue;
            else if (static_cast<unsigned char>(c) <= 32)
                endWord();
            else if (length < kLongestNumber)
                word[length++] = c;
            else
                tooLong = true;
        }
        if (got < block.size()) {
            if (std::ferror(file.get())) throw FileError(FileErrorCode(errno ? errno : EIO), name_, line);
            break;
        }
        done += static_cast<double>(got);
        if (report && size > 0) progress.Set(done / size);
    }
    if (values > 0 || length > 0 || tooLong) ThrowTornLastLine(name_, line);
    std::string due;
    if (!order.Complete(due))
        throw InputError("The file ends before the dyad " + due + ": the lines run (1,2), (1,3) ... (N-1,N)", name_,
                         line);
    if (report) progress.Set(1);
}

std::int64_t LogRegNodeCount(const std::string& path, const std::string& name) {
    LineReader reader(path, name);
    std::string line;
    std::int64_t nodes = 1;
    while (reader.Next(line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::size_t end = line.find_first_of(" \t", first);
        if (line.compare(first, end == std::string::npos ? std::string::npos : end - first, "1") != 0) break;
        ++nodes;
    }
    return nodes;
}

void NetworkRows::ForEachRow(const Visit& visit, Progress& progress, bool report) {
    const std::int32_t n = net_.NodeCount;
    const std::uint64_t dyads = n > 1 ? static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n - 1) / 2 : 0;
    ProgressCounter counter(progress, 0, 1, dyads, 4096);
    std::int64_t rows = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        for (std::int32_t j = i + 1; j <= n; ++j) {
            row_.Compute(net_, i, j);
            visit(row_.Counts().data(), net_.Adjacency.Cell(i, j) != 0);
            if (report)
                counter.Tick();
            else if ((++rows & 0x3ff) == 0)
                progress.CheckStop();
        }
    }
    if (report) progress.Set(1);
}

}  // namespace vellamy
