#pragma once
// Number texts of our JSON: the shortest text that reads back to the same value, in fixed
// notation for magnitudes from 1e-7 up to (not including) 1e21 and in exponent notation beyond
// (1e+21, 1.5e-08), and a floating-point number always with a decimal point or an exponent:
// 5.0 as "5.0", 0.1f as "0.1" (single precision formatted as such), -0.0 as "-0.0". JSON has no
// NaN or infinity: those are written as null.

#include <string>

namespace vxc::platform::json {

void AppendDouble(std::string& out, double value);
void AppendFloat(std::string& out, float value);
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// The double that the float's shortest text names (0.1f gives 0.1, not 0.10000000149011612), so a
// single-precision member stored in a Json value prints in its own shortest form.
double FloatToDouble(float value);

}  // namespace vxc::platform::json
