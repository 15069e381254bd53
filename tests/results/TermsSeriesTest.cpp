// "STerms.txt" read back: the header's names, a series per term, and what it refuses.
#include "results/TermsSeries.h"

#include <gtest/gtest.h>

#include "io/Errors.h"

namespace vellamy {
namespace {

TEST(TermsSeries, ReadsTheColumnsTheHeaderNames) {
    const StatsSeries s = ParseTermsText("sample edge att1:mixed-dyad\r\n1 4 2\r\n\r\n2 5 -1\r\n", "STerms.txt");
    EXPECT_EQ(s.Names, (std::vector<std::string>{"edge", "att1:mixed-dyad"}));
    EXPECT_EQ(s.Values, (std::vector<std::vector<double>>{{4, 5}, {2, -1}}));
    EXPECT_EQ(s.FirstLine, 2);
    EXPECT_EQ(s.LastLine, 4);
    StatsSeries stats;
    stats.Names = {"ties"};
    stats.Values = {{4, 5}};
    AppendSeries(stats, s);
    EXPECT_EQ(stats.Names, (std::vector<std::string>{"ties", "edge", "att1:mixed-dyad"}));
    StatsSeries longer = stats;
    longer.Values[0].push_back(1);
    EXPECT_THROW(AppendSeries(longer, s), VellamyError);
}

// A term's value may be a real (gwesp:0.25 in the default real form); the sample number may not.
TEST(TermsSeries, RefusesALineOfAnotherLengthAValueThatIsNoNumberAndNoHeader) {
    const StatsSeries reals = ParseTermsText("sample gwesp:0.25\r\n1  1.25000000000000E+0001\r\n", "STerms.txt");
    ASSERT_EQ(reals.Values.size(), 1u);
    EXPECT_EQ(reals.Values[0], std::vector<double>{12.5});
    for (const auto& [text, line] : std::vector<std::pair<std::string, int>>{
             {"sample edge\r\n1 4\r\n2 5 6\r\n", 3}, {"sample edge\r\n1 4x\r\n", 2}, {"sample edge\r\n1.5 4\r\n", 2},
             {"sample edge\r\n1 inf\r\n", 2}, {"1 4\r\n", 1}, {"", 0}}) {
        try {
            ParseTermsText(text, "STerms.txt");
            ADD_FAILURE() << text;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "STerms.txt");
            EXPECT_EQ(error.Line(), line) << text;
        }
    }
}

}  // namespace
}  // namespace vellamy
