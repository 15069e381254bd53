#pragma once
namespace vellamy {
// Puts the floating-point environment into the state every task assumes: no operation traps
// (a division by zero gives an infinity, an invalid operation a NaN), rounding to nearest.
// Called once at program start by each front end.
void SetFloatingPointEnvironment();
}  // namespace vellamy
