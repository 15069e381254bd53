#pragma once
// The coordinates the fit's Newton steps work in: the edge, then each kept column centred on
// its mean and scaled to unit standard deviation, so that columns of any size are equally well
// conditioned; and the way back to the columns as they are.
#include <Eigen/Dense>

#include <cstdint>
#include <vector>

namespace vellamy {

struct Moments;

struct ScaledColumns {
    std::vector<std::int32_t> Kept;        // source column numbers
    Eigen::VectorXd Mean, InverseScale;    // edge first (0 and 1), then the kept columns

    Eigen::Index Size() const { return Mean.size(); }
    // The row's coordinates; z[0] (the edge) is left as it is.
    void Scale(const double* x, Eigen::VectorXd& z) const {
        for (Eigen::Index a = 1; a < Size(); ++a)
            z[a] = (x[Kept[static_cast<std::size_t>(a - 1)]] - Mean[a]) * InverseScale[a];
    }
};

// `kept` must be columns that vary over the dyads of `m`.
ScaledColumns ScaleColumns(const Moments& m, std::vector<std::int32_t> kept);

// The estimates and their standard errors on the columns as they are (edge first, then the
// kept columns), from the estimates `gamma` and the Fisher information there, both in the
// scaled coordinates: beta = T gamma and cov(beta) = T information^-1 T'.
struct Coefficients {
    Eigen::VectorXd Estimates, StandardErrors;
};
Coefficients BackTransform(const ScaledColumns& scaled, const Eigen::VectorXd& gamma,
                           const Eigen::MatrixXd& information);

}  // namespace vellamy
