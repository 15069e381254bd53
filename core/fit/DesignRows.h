#pragma once
// The rows of a pseudo-likelihood fit, one per dyad: the tie and the statistic columns of the
// LogReg line, read from a LogReg file or computed from the network by the LogReg writer's
// own row. A source may be read any number of times, each pass anew, so a fit need not hold
// the rows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logreg/LogRegFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/GeometricWeights.h"
#include "stats/SharedPartnerCache.h"
#include "stats/TermList.h"

namespace vellamy {

class Progress;

class DesignRows {
public:
    // values: ColumnCount() values in the order of LogRegLayout::CountColumnNames (counts, and
    // the changes of terms with real values).
    using Visit = std::function<void(const double* values, bool tie)>;

    virtual ~DesignRows() = default;
    virtual std::int32_t ColumnCount() const = 0;
    // One pass over every row; checks for a stop as it goes. With `report`, sets the fraction
    // of the pass done on `progress`.
    virtual void ForEachRow(const Visit& visit, Progress& progress, bool report) = 0;
    // Whether a column may hold a value that is no whole number (merged rows then keep doubles).
    virtual bool RealColumns() const { return false; }
};

// The lines of a LogReg file written with `stops` for `attributeCount` attribute rows, read in
// blocks. A line whose value count differs from the layout's, a tie value other than 0 or 1,
// or a malformed number is refused with the file and line: the file carries no header, and a
// file written with other sizes would be fitted under the wrong names. The nested-star values
// are read past.
class LogRegFileRows : public DesignRows {
public:
    LogRegFileRows(std::string path, std::string name, const LogRegStops& stops, std::int32_t attributeCount);
    std::int32_t ColumnCount() const override { return layout_.CountColumns(); }
    void ForEachRow(const Visit& visit, Progress& progress, bool report) override;

private:
    std::string path_, name_;
    LogRegLayout layout_;
};

// N of a LogReg file: one more than its lines of node 1, read up to the first other line (the
// stop sizes are checked against it before a fit sets up its columns).
std::int64_t LogRegNodeCount(const std::string& path, const std::string& name);

// The dyads of a loaded network, in the order of the LogReg file, the columns from
// LogRegDyadRow; then, when given, a column for each term counted from networks
// (HasNetworkChange: degree:2, esp:1, nodematch:att1, gwesp:0.25 ...), its change of adding the
// dyad's tie.
class NetworkRows : public DesignRows {
public:
    NetworkRows(const TStaticSocioNet& net, const LogRegStops& stops, std::vector<TermId> networkTerms = {});
    std::int32_t ColumnCount() const override {
        return row_.Layout().CountColumns() + static_cast<std::int32_t>(networkTerms_.size());
    }
    void ForEachRow(const Visit& visit, Progress& progress, bool report) override;
    bool RealColumns() const override { return real_; }

private:
    const TStaticSocioNet& net_;
    LogRegDyadRow row_;
    std::vector<TermId> networkTerms_;
    std::vector<std::optional<GeometricWeights>> weights_;  // of each network term
    SharedPartnerCache partners_;
    std::vector<double> values_;
    bool real_ = false;
};

}  // namespace vellamy
