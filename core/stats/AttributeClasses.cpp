// The class operations over a network's attributes: the answers to two or three yes/no questions,
// written as decimal digits and read as binary digits, the first question the highest bit.
#include "stats/AttributeClasses.h"
#include "stats/MyMath.h"

namespace vellamy {

std::int32_t DyadClass(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t r) {
    const int xa = net.Attributes[r][a], xb = net.Attributes[r][b];
    std::int32_t code = xa != xb ? 10 : 0;
    if (xa + xb == 2) code += 1;
    return BinaryDigitsValue(code);
}

std::int32_t TwoStarClass(const TStaticSocioNet& net, std::int32_t c, std::int32_t e1, std::int32_t e2, std::int32_t r) {
    const int xc = net.Attributes[r][c], x1 = net.Attributes[r][e1], x2 = net.Attributes[r][e2];
    std::int32_t code = (x1 == xc && xc == x2) ? 0 : 100;
    if (x1 != x2) code += 10;
    if (xc == 1) code += 1;
    return BinaryDigitsValue(code);
}

std::int32_t TriangleClass(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t r) {
    const int xa = net.Attributes[r][a], xb = net.Attributes[r][b], xc = net.Attributes[r][c];
    std::int32_t code = (xb == xa && xa == xc) ? 0 : 10;
    if (xa + xb + xc >= 2) code += 1;
    return BinaryDigitsValue(code);
}

}  // namespace vellamy
