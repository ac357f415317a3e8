#include "engine/gui/FloatText.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // %G switches to the exponent form below 1E-04 and from 1E+07 on, with two exponent digits at
  // least; that is the general format of seven significant digits.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  std::string s = buf;
  if (s == "-0") s = "0";  // a negative zero reads as zero on a HUD
  return s;
}

}  // namespace engine
