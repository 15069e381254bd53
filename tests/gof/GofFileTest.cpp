// "SGof.txt" read back: what WriteGofFile writes comes back row for row, and a file the reader
// cannot trust is refused naming the file and the line.
#include "gof/GofFile.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "io/ProgramVersion.h"
#include "io/TextWriter.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

GofRow Row(std::string statistic, std::string value, std::int64_t observed, double mean, double low, double high,
           double p) {
    return {std::move(statistic), std::move(value), observed, mean, low, high, p};
}

// Values of at most 15 significant digits: the default real form gives each back exactly.
GofResult SmallResult() {
    GofResult result;
    // The rows cover rising degree values, distances 1 and 2 followed by the single unreachable
    // row, p-values at both ends of 0..1, and a model term with a colon and hyphens, which must
    // come back as one word.
    result.Rows = {Row("degree", "0", 2, 1.25, 0, 3, 0.64),       Row("degree", "1", 0, 2.5, 1, 4.9, 0.02),
                   Row("esp", "0", 5, 4.75, 2.1, 7, 1),           Row("distance", "1", 7, 6.5, 4, 9, 0.88),
                   Row("distance", "2", 12, 30.125, 18.05, 41, 0), Row("distance", "unreachable", 0, 0, 0, 0, 1),
                   Row("model", "edge", 7, 6.5, 4, 9, 0.88),       Row("model", "att1:dyad-of-two-1s", 1, 0.5, 0, 2, 1)};
    return result;
}

TEST(GofFile, GivesBackWhatTheWriterWrote) {
    testing::TempFolder folder;
    for (const std::int32_t sources : {0, 1000}) {
        SCOPED_TRACE(sources);
        GofResult written = SmallResult();
        written.Sources = sources;
        TextWriter out(folder.File("SGof.txt"), "SGof.txt");
        WriteGofFile(out, written, "SNet1.txt: 100 networks simulated from the estimate of SFit.txt");
        // Closing before ReadGofFile makes sure the whole text is written; the next pass writes
        // the same file name again.
        out.Close();
        const GofTable table = ReadGofFile(folder.File("SGof.txt"), "SGof.txt");
        ASSERT_EQ(table.Rows.size(), written.Rows.size());
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            const GofRow &got = table.Rows[r], &want = written.Rows[r];
            // The doubles are compared exactly, which works only because SmallResult keeps each
            // value within 15 significant digits.
            EXPECT_EQ(std::tie(got.Statistic, got.Value, got.Observed, got.Mean, got.Low, got.High, got.PValue),
                      std::tie(want.Statistic, want.Value, want.Observed, want.Mean, want.Low, want.High, want.PValue))
                << "row " << r;
        }
        // The reader takes the version from the file, so it must equal the running program's
        // version.
        EXPECT_EQ(table.Version, ProgramVersion());
        // The notes read back must be exactly what GofNotes builds from the same result and source
        // text, with nothing added or dropped.
        EXPECT_EQ(table.Notes, GofNotes(written, "SNet1.txt: 100 networks simulated from the estimate of SFit.txt"));
        ASSERT_EQ(table.Notes.size(), 2u);
        EXPECT_TRUE(table.Notes[1].starts_with(sources ? "distances: from 1000 source nodes" : "distances: from every node"))
            << table.Notes[1];
        // Distances 1, 2 and the unreachable row make three rows under "distance".
        EXPECT_EQ(RowsOf(table, "distance").size(), 3u);
        EXPECT_EQ(RowsOf(table, "model").back().Value, "att1:dyad-of-two-1s");
    }
    // Another program's line ends and blank lines read the same; a header alone is a table of no row.
    const GofTable lf = ParseGofText("statistic value observed mean q2.5 q97.5 p-value\n\n#\n"
                                     "degree 3 1 0.5 0 2 1\n",
                                     "SGof.txt");
    // The blank line is skipped and the lone "#" is kept as an empty note, so only the degree row
    // remains.
    ASSERT_EQ(lf.Rows.size(), 1u);
    EXPECT_EQ(lf.Rows[0].Value, "3");
    EXPECT_EQ(lf.Notes, std::vector<std::string>{""});
    // A header with no following row parses to an empty table instead of being refused.
    EXPECT_TRUE(ParseGofText(CrLf({kGofHeader}), "g.txt").Rows.empty());
}

TEST(GofFile, RefusesWhatItCannotTrustNamingTheFileAndTheLine) {
    const std::string header = kGofHeader;
    const std::string good = "degree 0 2 1.5 1 2 1";
    struct Case {
        std::vector<std::string> lines;
        // A line of 0 is expected only for the empty file, where there is no line to name.
        int line;
        std::string message;  // the start of the error's message
    };
    const Case cases[] = {
        {{}, 0, "The file is empty"},
        {{"sample edge star2", "1 4 2"}, 1, "The first line is not the header"},
        {{"statistic value observed mean q2.5 q97.5"}, 1, "The first line is not the header"},
        {{"vellamy-0.1.0 statistic value observed mean q2.5 q97.5 p-value"}, 1, "The first line is not the header"},
        {{header, good, "degree 1 2 1.5 1 2"}, 3, "A row has 6 words instead of 7"},
        {{header, "degree 1 2 1.5 1 2 1 0"}, 2, "A row has 8 words instead of 7"},
        {{header, "triangles 1 2 1.5 1 2 1"}, 2, "The statistic triangles is none of"},
        {{header, "degree -1 2 1.5 1 2 1"}, 2, "The value -1 is no count of degree"},
        {{header, "esp x 2 1.5 1 2 1"}, 2, "The value x is no count of esp"},
        {{header, "distance 0 2 1.5 1 2 1"}, 2, "The value 0 is no distance of distance"},
        {{header, "distance unreachable 2 1.5 1 2 1", "distance 3 2 1.5 1 2 1"}, 3, "The distance 3 comes after"},
        {{header, "distance unreachable 2 1.5 1 2 1", "distance unreachable 2 1.5 1 2 1"}, 3,
         "The unreachable pairs have a second row"},
        {{header, good, "# a note", good}, 4, "The values of degree must rise: 0 after 0"},
        {{header, "degree 5 2 1.5 1 2 1", "degree 4 2 1.5 1 2 1"}, 3, "The values of degree must rise: 4 after 5"},
        {{header, "model edge 2 1.5 1 2 1", "model edge 2 1.5 1 2 1"}, 3, "The term edge has a second row"},
        {{header, "degree 0 -2 1.5 1 2 1"}, 2, "The observed count -2 is negative"},
        {{header, "degree 0 2.5 1.5 1 2 1"}, 2, "Invalid numeric input"},
        {{header, "degree 0 99999999999999999999 1.5 1 2 1"}, 2, "Invalid numeric input"},
        {{header, "degree 0 2 1,5 1 2 1"}, 2, "Invalid numeric input"},
        {{header, "degree 0 2 Nan 1 2 1"}, 2, "Invalid numeric input"},
        {{header, "degree 0 2 1e999 1 2 1"}, 2, "The value 1e999 is out of range"},
        {{header, "degree 0 2 1.5 2 1 1"}, 2, "The 2.5 % point lies above the 97.5 % point"},
        {{header, "degree 0 2 1.5 1 2 1.01"}, 2, "The p-value 1.01 lies outside 0..1"},
        {{header, "degree 0 2 1.5 1 2 -0.5"}, 2, "The p-value -0.5 lies outside 0..1"},
    };
    for (const Case& c : cases) {
        // Each case is joined with CRLF line ends, the form the program itself writes.
        const std::string text = CrLf(c.lines);
        try {
            ParseGofText(text, "SGof.txt");
            // Reached only when ParseGofText returns without throwing, which counts as a failure
            // for that case.
            ADD_FAILURE() << text;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "SGof.txt") << text;
            EXPECT_EQ(error.Line(), c.line) << text;
            // Only the start of the message is compared, because the message continues with
            // details such as the list of allowed statistics.
            EXPECT_TRUE(error.Message().starts_with(c.message)) << error.Message() << "\n" << text;
        }
    }
    // The edges of what a row may hold are accepted: a p-value of 0 or 1, equal points, a
    // negative model statistic; and a torn last line is refused.
    EXPECT_EQ(ParseGofText(CrLf({header, "degree 0 2 1.5 1 1 0", "model x -3 -1.5 -4 2 1"}), "SGof.txt").Rows.size(), 2u);
    // The header line ends properly but the appended row has no line end, so the file's last line
    // is torn and must be refused.
    EXPECT_THROW(ParseGofText(CrLf({header}) + good, "SGof.txt"), VellamyError);
}

}  // namespace
}  // namespace vellamy
