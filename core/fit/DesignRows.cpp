#include "fit/DesignRows.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
// No number of a LogReg file is longer; a longer word is malformed.
constexpr std::size_t kLongestNumber = 63;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

LogRegFileRows::LogRegFileRows(std::string path, std::string name, const LogRegStops& stops,
                               std::int32_t attributeCount)
    : path_(std::move(path)), name_(std::move(name)), layout_(stops, attributeCount) {}

void LogRegFileRows::ForEachRow(const Visit& visit, Progress& progress, bool report) {
    if (path_.empty()) throw FileError(2, name_);
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path_.c_str(), "rb"));
    if (!file) throw FileError(FileErrorCode(errno ? errno : EIO), name_);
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
            integer(text);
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
            visit(counts.data(), tie);
            if ((++lines & 0x3ff) == 0) progress.CheckStop();
        }
        values = 0;
        ++line;
    };

    std::vector<char> block(kBlockBytes);
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        for (std::size_t at = 0; at < got; ++at) {
            const char c = block[at];
            if (c == '\n')
                endLine();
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
    endLine();
    if (report) progress.Set(1);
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
