#pragma once
// Number text. formatGeneral is the compact general form (at most 7 significant digits of a
// 32-bit float) for texts shown to the player; formatShortest is the console's exact form.

#include <string>

namespace eng::math {

// The value as a 32-bit float in general form: at most 7 significant digits rounded half to
// even, no trailing zeros, scientific ("1E-05", "1.234568E+07") below 1e-4 or from 1e7 on.
std::string formatGeneral(double value, char decimalSeparator = '.');

// The decimal separator of the user's locale (LC_ALL / LC_NUMERIC / LANG), read once; '.' when
// that locale cannot be made.
char deviceDecimalSeparator();

// The decimal separator of a named locale ("" is the environment's); '.' when it cannot be made.
char decimalSeparatorOf(const std::string& localeName);

// The shortest text that reads back to the same double ("0.1", "110", "1e+20").
std::string formatShortest(double value);

// The shortest text that reads back to the same float (0.2f -> "0.2").
std::string formatShortest(float value);

}  // namespace eng::math
