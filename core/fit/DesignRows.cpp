#include "fit/DesignRows.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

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

// The words and lines of a LogReg file as its bytes come: each line's dyad, tie and counts go to
// `visit`, checked against the layout and the dyads' order; a malformed line is refused naming
// the file and the line.
class LogRegLineParser {
public:
    LogRegLineParser(const LogRegLayout& layout, const std::string& name, const DesignRows::Visit& visit,
                     Progress& progress)
        : name_(name),
          visit_(visit),
          progress_(progress),
          expected_(layout.ValuesPerLine()),
          nestedFrom_(kCountsFrom + layout.StructuralCount),
          attributesFrom_(nestedFrom_ + layout.NestedStarCount),
          structuralCount_(layout.StructuralCount),
          counts_(static_cast<std::size_t>(layout.CountColumns())) {}

    void Feed(const char* bytes, std::size_t count) {
        for (std::size_t at = 0; at < count; ++at) {
            const char c = bytes[at];
            const bool crLf = c == '\n' && last_ == '\r';
            last_ = c;
            if (c == '\r' || (c == '\n' && !crLf))
                EndLine();
            else if (crLf)
                continue;
            else if (static_cast<unsigned char>(c) <= 32)
                EndWord();
            else if (length_ < kLongestNumber)
                word_[length_++] = c;
            else
                tooLong_ = true;
        }
    }

    // After the last byte: a torn last line, or a file that ends before its last dyad, is refused.
    void Finish() const {
        if (values_ > 0 || length_ > 0 || tooLong_) ThrowTornLastLine(name_, line_);
        std::string due;
        if (!order_.Complete(due))
            throw InputError("The file ends before the dyad " + due + ": the lines run (1,2), (1,3) ... (N-1,N)",
                             name_, line_);
    }

    int Line() const { return line_; }

private:
    // The value at each place of a line: i, j, the tie, the structural counts, the nested
    // stars, the attribute counts.
    static constexpr std::int32_t kCountsFrom = 3;

    std::int64_t Integer(std::string_view text) const {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) throw FileError(106, name_, line_);
        return value;
    }

    void EndWord() {
        if (length_ == 0 && !tooLong_) return;
        if (tooLong_) throw FileError(106, name_, line_);
        const std::string_view text(word_, length_);
        const std::int32_t place = values_++;
        length_ = 0;
        if (place >= expected_) return;  // counted, refused at the line's end
        if (place < 2) {
            dyad_[place] = Integer(text);
        } else if (place == 2) {
            const std::int64_t value = Integer(text);
            if (value != 0 && value != 1)
                throw InputError("The tie value " + std::to_string(value) + " must be 0 or 1", name_, line_);
            tie_ = value == 1;
        } else if (place < nestedFrom_) {
            counts_[static_cast<std::size_t>(place - kCountsFrom)] = static_cast<double>(Integer(text));
        } else if (place < attributesFrom_) {
            if (!ParseReal(text)) throw FileError(106, name_, line_);
        } else {
            counts_[static_cast<std::size_t>(structuralCount_ + place - attributesFrom_)] =
                static_cast<double>(Integer(text));
        }
    }

    void EndLine() {
        EndWord();
        if (values_ > 0) {
            if (values_ != expected_)
                throw InputError("The line holds " + std::to_string(values_) + " values; the stop sizes and the "
                                 "attribute count give " + std::to_string(expected_),
                                 name_, line_);
            std::string due;
            if (!order_.Next(dyad_[0], dyad_[1], due))
                throw InputError("The line holds the dyad " + DyadOrder::Dyad(dyad_[0], dyad_[1]) + " where " + due +
                                     " is due: the lines run (1,2), (1,3) ... (N-1,N)",
                                 name_, line_);
            visit_(counts_.data(), tie_);
            if ((++lines_ & 0x3ff) == 0) progress_.CheckStop();
        }
        values_ = 0;
        ++line_;
    }

    const std::string& name_;
    const DesignRows::Visit& visit_;
    Progress& progress_;
    const std::int32_t expected_, nestedFrom_, attributesFrom_, structuralCount_;
    std::vector<double> counts_;
    char word_[kLongestNumber + 1];
    std::size_t length_ = 0;
    bool tooLong_ = false;
    std::int32_t values_ = 0;
    int line_ = 1;
    bool tie_ = false;
    std::int64_t dyad_[2] = {0, 0};
    DyadOrder order_;
    std::int64_t lines_ = 0;
    char last_ = '\n';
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
    LogRegLineParser parser(layout_, name_, visit, progress);
    std::vector<char> block(kBlockBytes);
    double done = 0;
    for (bool first = true;; first = false) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        const std::size_t mark = first ? ByteOrderMarkLength({block.data(), got}) : 0;
        parser.Feed(block.data() + mark, got - mark);
        if (got < block.size()) {
            if (std::ferror(file.get())) throw FileError(FileErrorCode(errno ? errno : EIO), name_, parser.Line());
            break;
        }
        done += static_cast<double>(got);
        if (report && size > 0) progress.Set(done / size);
    }
    parser.Finish();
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

NetworkRows::NetworkRows(const TStaticSocioNet& net, const LogRegStops& stops, std::vector<TermId> networkTerms)
    : net_(net), row_(stops, net), networkTerms_(std::move(networkTerms)) {
    values_.resize(static_cast<std::size_t>(ColumnCount()));
    if (networkTerms_.empty()) return;
    const bool dyads = std::any_of(networkTerms_.begin(), networkTerms_.end(), NeedsDyadPartners);
    partners_ = SharedPartnerCache(net, dyads ? PartnerScope::Dyads : PartnerScope::Ties);
    for (const TermId& term : networkTerms_) {
        weights_.push_back(TermWeights(term, net.NodeCount));
        real_ = real_ || HasRealValue(term);
    }
}

void NetworkRows::ForEachRow(const Visit& visit, Progress& progress, bool report) {
    const std::int32_t n = net_.NodeCount;
    const std::uint64_t dyads = n > 1 ? static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n - 1) / 2 : 0;
    ProgressCounter counter(progress, 0, 1, dyads, 4096);
    std::int64_t rows = 0;
    const std::size_t logRegColumns = static_cast<std::size_t>(row_.Layout().CountColumns());
    for (std::int32_t i = 1; i < n; ++i) {
        for (std::int32_t j = i + 1; j <= n; ++j) {
            row_.Compute(net_, i, j);
            std::copy(row_.Counts().begin(), row_.Counts().end(), values_.begin());
            for (std::size_t t = 0; t < networkTerms_.size(); ++t) {
                const GeometricWeights* weights = weights_[t] ? &*weights_[t] : nullptr;
                values_[logRegColumns + t] = AddTieChange(networkTerms_[t], net_, partners_, weights, i, j);
            }
            visit(values_.data(), net_.Adjacency.Cell(i, j) != 0);
            if (report)
                counter.Tick();
            else if ((++rows & 0x3ff) == 0)
                progress.CheckStop();
        }
    }
    if (report) progress.Set(1);
}

}  // namespace vellamy
