#pragma once
// The default decimal text of a 32-bit float, as HUD labels show numbers: general format with up
// to 7 significant digits, no trailing zeros, scientific form ("1.5E+07", "1E-05") only for very
// large or very small magnitudes; "NaN", "Infinity" and "-Infinity" for the special values.
#include <string>

namespace engine {

std::string FloatText(float value);

}  // namespace engine
