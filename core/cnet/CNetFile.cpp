/*
 * Writes and reads CNet files: the period count, the count + 1 period times, then one "i j start
 * end" record per dyad. The writer puts the records out in dyad order through an index sort,
 * without reordering the caller's span. The reader checks each time and each record as it reads
 * them, so no container is sized from the file's count. It keeps only records with I < J, sorts
 * them stably by dyad and folds duplicates so that the later line wins.
 */
#include "cnet/CNetFile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"

namespace vellamy {
namespace {

std::uint64_t DyadOrder(const TieRecord& record) {
    return (static_cast<std::uint64_t>(record.I) << 32) | static_cast<std::uint32_t>(record.J);
}

// Formats a value for the error messages below, in the same general form the files use.
std::string Number(double value) { return FormatGeneral4(value); }

// Skips lines that hold nothing but blanks, as a number's reader would.
void SkipEmptyLines(TextReader& reader) {
    while (!reader.AtEnd() && reader.AtEndOfLine()) reader.SkipLine();
}

}  // namespace

void WriteCNetFile(TextWriter& file, std::int32_t periodCount, std::span<const double> periodTimes,
                   std::span<const TieRecord> records) {
    file.Integer(periodCount).EndLine();
    for (double time : periodTimes) file.Real(time).EndLine();
    // An index sort: the run keeps its records in the order the episodes began.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::sort does not keep ties in order, so two records of one dyad would come out in no fixed
    // order; the header asks for each dyad at most once.
    std::sort(order.begin(), order.end(),
              [records](std::size_t a, std::size_t b) { return DyadOrder(records[a]) < DyadOrder(records[b]); });
    for (std::size_t r : order) {
        const TieRecord& record = records[r];
        file.Integer(record.I).Text(" ").Integer(record.J).Text(" ");
        file.Real(record.TieStart).Text(" ").Real(record.TieEnd).EndLine();
    }
}

void WriteCNetFile(TextWriter& file, const CNetContents& contents) {
    WriteCNetFile(file, contents.PeriodCount, contents.PeriodTimes, contents.Records);
}

CNetContents ReadCNetFile(const std::string& path, const std::string& displayName, NodeId nodeCount) {
    TextReader reader(path, displayName);
    return ReadCNetFile(reader, nodeCount);
}

CNetContents ReadCNetFile(TextReader& reader, NodeId nodeCount) {
    const std::string& displayName = reader.DisplayName();
    CNetContents contents;
    // The first line holds the count; the rest of that line is skipped.
    const std::int32_t count = reader.ReadInteger();
    reader.SkipLine();
    if (count < 0)
        throw InputError("The period count " + std::to_string(count) + " must not be negative", displayName, 1);

    // The times are counted against the file as they are read: a count far above the file's
    // lines sizes nothing.
    std::vector<double>& times = contents.PeriodTimes;
    // Widened to 64 bits so that a count of INT32_MAX does not overflow when one is added. A count
    // of 3 asks for 4 times.
    const std::int64_t timeCount = static_cast<std::int64_t>(count) + 1;
    for (std::int64_t p = 0; p < timeCount; ++p) {
        // The line where the time was expected, taken before blank lines are skipped, is the one
        // named when the file ends early.
        const int expectedLine = reader.Line();
        SkipEmptyLines(reader);
        const int line = reader.Line();
        if (reader.AtEnd())
            throw InputError("The file ends after " + std::to_string(p) + " period times; the period count " +
                                 std::to_string(count) + " needs " + std::to_string(timeCount),
                             displayName, expectedLine);
        const double time = reader.ReadReal();
        reader.SkipLine();
        if (!std::isfinite(time))
            throw InputError("The period time " + Number(time) + " is not a finite number", displayName, line);
        // Equal times are allowed; only a decrease is refused.
        if (!times.empty() && time < times.back())
            throw InputError("The period times decrease: " + Number(time) + " follows " + Number(times.back()),
                             displayName, line);
        times.push_back(time);
    }
    // PeriodCount is set only once all count + 1 times have been read.
    contents.PeriodCount = count;

    std::vector<TieRecord>& records = contents.Records;
    while (true) {
        SkipEmptyLines(reader);
        if (reader.AtEnd()) break;
        const int line = reader.Line();
        TieRecord record;
        int fields = 0;
        // Called before each of the four fields. If the line has already ended, the error names
        // how many fields were read, for example "holds 2 of its four fields".
        auto onLine = [&]() {
            if (reader.AtEndOfLine())
                throw InputError("The tie record holds " + std::to_string(fields) +
                                     " of its four fields; all four stand on one line",
                                 displayName, line);
            ++fields;
        };
        onLine();
        record.I = reader.ReadInteger();
        onLine();
        record.J = reader.ReadInteger();
        onLine();
        record.TieStart = reader.ReadReal();
        onLine();
        record.TieEnd = reader.ReadReal();
        // Every line ends with its line end: a last record without one was cut, maybe inside a number.
        if (reader.AtEndOfLine() && reader.AtEnd())
            throw InputError("The last tie record has no line end: the file is cut short", displayName, line);
        reader.SkipLine();
        for (NodeId node : {record.I, record.J})
            if (node < 1 || node > nodeCount)
                throw InputError("The tie record names node " + std::to_string(node) + " outside 1.." +
                                     std::to_string(nodeCount),
                                 displayName, line);
        if (record.I == record.J)
            throw InputError("The tie record joins node " + std::to_string(record.I) + " to itself", displayName,
                             line);
        if (record.TieStart > record.TieEnd)
            throw InputError("The tie starts at " + Number(record.TieStart) + ", after it ends at " +
                                 Number(record.TieEnd),
                             displayName, line);
        // times.back() always exists here, because a count of at least 0 makes at least one time.
        if (record.TieEnd > times.back())
            throw InputError("The tie ends at " + Number(record.TieEnd) + ", after the last period time " +
                                 Number(times.back()),
                             displayName, line);
        // A record with I > J has passed every check but is not kept.
        if (record.I < record.J) records.push_back(record);
    }
    // The sort is stable, so records of one dyad keep their order in the file, and the folding
    // below keeps the last of them.
    std::stable_sort(records.begin(), records.end(),
                     [](const TieRecord& a, const TieRecord& b) { return a.I != b.I ? a.I < b.I : a.J < b.J; });
    std::size_t kept = 0;
    // Compacts in place. A record of the same dyad as the last one kept overwrites it. For
    // example, (1,2,0,1) followed by (1,2,3,4) leaves only (1,2,3,4).
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (kept > 0 && records[kept - 1].I == records[r].I && records[kept - 1].J == records[r].J)
            records[kept - 1] = records[r];
        else
            records[kept++] = records[r];
    }
    records.resize(kept);
    return contents;
}

}  // namespace vellamy
