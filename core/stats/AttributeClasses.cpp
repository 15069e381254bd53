// The class operations of the network object: the answers to two or three yes/no questions,
// written as decimal digits and read as binary digits, the first question the highest bit.
#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"

namespace vellamy {

std::int32_t TStaticSocioNet::DyadClass(std::int32_t a, std::int32_t b, std::int32_t r) const {
    const int xa = Attributes[r][a], xb = Attributes[r][b];
    std::int32_t code = xa != xb ? 10 : 0;
    if (xa + xb == 2) code += 1;
    return BinaryDigitsValue(code);
}

std::int32_t TStaticSocioNet::TwoStarClass(std::int32_t c, std::int32_t e1, std::int32_t e2, std::int32_t r) const {
    const int xc = Attributes[r][c], x1 = Attributes[r][e1], x2 = Attributes[r][e2];
    std::int32_t code = (x1 == xc && xc == x2) ? 0 : 100;
    if (x1 != x2) code += 10;
    if (xc == 1) code += 1;
    return BinaryDigitsValue(code);
}

std::int32_t TStaticSocioNet::TriangleClass(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t r) const {
    const int xa = Attributes[r][a], xb = Attributes[r][b], xc = Attributes[r][c];
    std::int32_t code = (xb == xa && xa == xc) ? 0 : 10;
    if (xa + xb + xc >= 2) code += 1;
    return BinaryDigitsValue(code);
}

}  // namespace vellamy
