// Every model term's statistic kept through a chain from the steps' changes must be the full
// count of the network it has reached, for each kind of step; the full count itself weighs to
// the model's brute-force weight; and a run writes "STerms.txt" with one line per sample.
#include "sim/TermTracker.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/TSSimNet.h"
#include "support/ExactErgm.h"
#include "support/ModelBuilder.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

// Every family and all ten attribute terms of two rows; `recount` adds sizes of 4.
ModelTerms FullModel(int n, double edge, bool recount) {
    // Without recount: two star sizes, one path and one poly give 4 structural terms. With recount
    // there are 2+2+2 = 6.
    ModelTerms m = recount ? testing::StructuralModel(n, edge, {-0.1, 0.02}, {0.01, -0.01}, {0.3, 0.1}, 2)
                           : testing::StructuralModel(n, edge, {-0.1, 0.02}, {-0.02}, {0.4}, 2);
    for (int r = 1; r <= 2; ++r) {
        // Index 0 of each list is 0. The remaining entries are all nonzero, giving 2 + 5 + 3 = 10
        // attribute terms per row and 20 for two rows.
        m.AttrDyadParams[r] = {0, -0.3 * r, 0.2};
        m.AttrTwoStarParams[r] = {0, 0.05, -0.05, 0.04, -0.03, 0.02};
        m.AttrTriangleParams[r] = {0, -0.1, 0.1, 0.2};
    }
    return m;
}

TStaticSocioNet NetWithAttributes(int n, const ModelTerms& model) {
    TStaticSocioNet net = testing::EmptyNetFor(n, model);
    for (int r = 1; r <= model.AttributeCount; ++r)
        for (int v = 1; v <= n; ++v) net.Attributes[r][v] = static_cast<std::uint8_t>((v * (r + 2)) % 3 == 0);
    return net;
}

TEST(TermTracker, KeepsEveryTermsFullCountThroughTheChain) {
    const int n = 30;
    for (const ToggleType type : {ToggleType::Single, ToggleType::TieNoTie, ToggleType::Double})
        for (const bool recount : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + (recount ? " recount" : " closed forms"));
            // Double toggles get an edge parameter of 0, which leaves the edge term out of the
            // expected count below.
            const ModelTerms model = FullModel(n, type == ToggleType::Double ? 0 : -1.6, recount);
            TStaticSocioNet net = NetWithAttributes(n, model);
            RandomGenerator rng(5);
            // Adds random ties until there are 45, so double toggles have ties to move and the
            // counts start above zero.
            while (net.Adjacency.TieCount() < 45) {
                const auto [i, j] = net.PickRandomDyad(rng);
                net.Adjacency.AddTie(i, j);
            }
            MetropolisSampler sampler(model);
            TermTracker tracker(TermTracker::TracedTerms(model, type), type);
            // For example, a single toggle with recount traces 1 edge + 6 structural + 20
            // attribute = 27 terms.
            EXPECT_EQ(tracker.Terms().size(), (type == ToggleType::Double ? 0u : 1u) + (recount ? 6u : 4u) + 20u);
            tracker.Start(net);
            int accepted = 0;
            for (int sample = 0; sample < 20; ++sample) {
                for (int s = 0; s < (recount ? 50 : 400); ++s) {
                    sampler.Step(type, net, rng);
                    // The tracker is updated only after accepted toggles; a rejected step leaves
                    // the network as it was.
                    if (sampler.Toggled) tracker.AfterStep(sampler), ++accepted;
                }
                // After each sample, the incrementally kept values must equal a full recount of
                // the same terms.
                ASSERT_EQ(tracker.Values(), CountTerms(net, tracker.Terms())) << "sample " << sample;
            }
            // More than 40 accepted toggles show that AfterStep was actually exercised.
            EXPECT_GT(accepted, 40);
        }
}

// Under single toggles an attribute two-star term without a star term, and a triangle term
// without a poly term, weighs nothing: not traced. The double toggle weighs them.
TEST(TermTracker, TracesTheTermsThatActInTheChain) {
    // 8 nodes, edge -1, one path parameter and one attribute row. Under double toggles, the
    // two-star and triangle attribute terms are traced even without a star or poly term.
    ModelTerms model = testing::StructuralModel(8, -1, {}, {0.2}, {}, 1);
    model.AttrDyadParams[1] = {0, 0.5, 0};
    model.AttrTwoStarParams[1] = {0, 0, 0.1, 0, 0, 0};
    model.AttrTriangleParams[1] = {0, 0, 0, 0.3};
    auto names = [](const std::vector<TermId>& terms) {
        std::vector<std::string> out;
        for (const TermId& term : terms) out.push_back(TermName(term));
        return out;
    };
    EXPECT_EQ(names(TermTracker::TracedTerms(model, ToggleType::TieNoTie)),
              (std::vector<std::string>{"edge", "3-path", "att1:mixed-dyad"}));
    EXPECT_EQ(names(TermTracker::TracedTerms(model, ToggleType::Double)),
              (std::vector<std::string>{"edge", "3-path", "att1:mixed-dyad", "att1:two-star-with-differing-ends",
                                        "att1:triangle-with-exactly-two-1s"}));
}

// The counts weighed by the parameters are the model's weight, counted by brute force, on
// every network of 5 nodes.
TEST(TermList, CountsWeighToTheBruteForceWeight) {
    const int n = 5;
    const ModelTerms model = FullModel(n, -0.7, true);
    const TStaticSocioNet valued = NetWithAttributes(n, model);
    const testing::DyadList d(n);
    const std::vector<TermId> terms = NonZeroTerms(model);
    // 5 nodes give 10 dyads and 1024 networks; stepping the mask by 7 visits 147 of them.
    for (std::uint32_t mask = 0; mask < (1u << d.dyads.size()); mask += 7) {
        TStaticSocioNet net = valued;
        for (std::size_t t = 0; t < d.dyads.size(); ++t)
            if (mask & (1u << t)) net.Adjacency.AddTie(d.dyads[t].first, d.dyads[t].second);
        const auto counts = CountTerms(net, terms);
        double weight = 0;
        // Each count is converted with AsReal before it is weighted. The sum over the nonzero
        // terms must match brute force within 1e-9.
        for (std::size_t t = 0; t < terms.size(); ++t) weight += TermParameter(model, terms[t]) * AsReal(terms[t], counts[t]);
        ASSERT_NEAR(weight, testing::ModelWeight(d, mask, model, valued.Attributes), 1e-9) << "mask " << mask;
    }
}

TEST(TermList, NamesReadBackAndListsAreChecked) {
    for (const char* name : {"edge", "star2", "star7", "3-path", "path4", "triangle", "poly5", "att1:mixed-dyad",
                             "att12:triangle-with-at-least-two-1s", "att2:two-star-with-centre-1-and-both-ends-0"}) {
        const auto term = ParseTermName(name);
        ASSERT_TRUE(term.has_value()) << name;
        EXPECT_EQ(TermName(*term), name);
        // Reading a name, writing it back and reading again gives the same term.
        EXPECT_EQ(ParseTermName(TermName(*term)), term) << name;
    }
    // path3 and poly3 are refused while 3-path and triangle read, so size 3 has only its own name;
    // sizes, rows and suffixes are checked too.
    for (const char* name : {"", "edges", "star1", "star02", "path3", "poly3", "att0:mixed-dyad", "att1:mixed", "att1"})
        EXPECT_FALSE(ParseTermName(name).has_value()) << name;
    // Spaces around names are ignored, and TermListText's output reads back to the same list.
    const std::vector<TermId> list = ParseTermList(" edge, triangle ,att1:mixed-dyad");
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(ParseTermList(TermListText(list)), list);
    // An empty item, a repeated term or an unknown name makes the whole list fail.
    for (const char* list : {"edge,,triangle", "edge,triangle,edge", "edge,ties"}) EXPECT_THROW(ParseTermList(list), VellamyError) << list;
}

// A run's "STerms.txt": the header, then a line per sample whose values are the full counts of
// the sample's network file; made afresh by the next run.
TEST(TermTracker, ARunWritesOneLinePerSampleOfTheSavedNetworks) {
    testing::TempFolder folder;
    // One attribute row. The nonzero DYAD and TRIAN entries give the two attribute columns in the
    // header; the all-zero STAR2 line gives none.
    folder.Write("SParams.evn", CrLf({"NODES 20", "BURN  500", "STEPS 60", "SAMPL 6", "ATTRS 1", "EDGE:      -1.5",
                                      "STARS:     -0.1", "PATHS:     ", "POLYS:     0.5", "DYAD:      0.4 0",
                                      "STAR2:     0 0 0 0 0", "TRIAN:     0 0.2 0"}));
    std::string atts = "ATTRS 1\r\n";
    // Alternating 1 and 0 across nodes 1..20.
    for (int v = 1; v <= 20; ++v) atts += std::to_string(v % 2) + "\r\n";
    folder.Write("att.txt", atts);
    folder.Write("SStats.evn", "");
    // Old content must be replaced: afterwards the file holds only the header and six sample
    // lines.
    folder.Write("STerms.txt", "an earlier run\r\n");
    // Both toggle kinds must trace the same terms here, so both give the same header.
    for (const bool tieNoTie : {false, true}) {
        TSSimNet run;
        run.ParamFilePath = folder.File("SParams.evn");
        run.ParamFileName = "SParams.evn";
        run.AttFilePath = folder.File("att.txt");
        run.AttFileName = "att.txt";
        run.StatsFilePath = folder.File("SStats.evn");
        run.NetFileFolder = folder.Path().string();
        run.TermsFilePath = folder.File("STerms.txt");
        run.TieNoTie = tieNoTie;
        run.Chains = 2;
        Progress progress;
        run.RunSimulation(3, progress);
        const std::string text = folder.Read("STerms.txt");
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        // Header plus one line per sample: 1 + 6.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], "sample edge star2 triangle att1:mixed-dyad att1:triangle-with-at-least-two-1s");
        const auto terms = TermTracker::TracedTerms(run.Model, run.Toggle());
        for (int k = 1; k <= 6; ++k) {
            TStaticSocioNet net;
            net.SizeFor(20, 1);
            net.Attributes = run.Attributes;
            // Recounts each saved network with the run's attributes. Line k must be k followed by
            // those counts in traced order.
            ReadNetworkFile(folder.File("SNet" + std::to_string(k) + ".txt"), "SNet", net.Adjacency);
            std::string expected = std::to_string(k);
            for (const TermValue& value : CountTerms(net, terms)) expected.append(" ").append(std::to_string(value.Count));
            EXPECT_EQ(lines[static_cast<std::size_t>(k)], expected);
        }
    }
}

}  // namespace
}  // namespace vellamy
