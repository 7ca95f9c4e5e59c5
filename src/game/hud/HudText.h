#pragma once
// How the ride's figures are written for the player: whole numbers rounded half to even, and
// kilometres to two decimals without trailing zeros.

#include <string>

namespace game {

class HudText {
  public:
    // `value` rounded to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static long roundEven(double value);
    // roundEven(value) in decimal digits.
    static std::string whole(double value);
    // `value` rounded to `decimals` places (halves to even) in the shortest form, without
    // trailing zeros or a dangling point (1.2, 3, -0.5).
    static std::string decimal(double value, int decimals);
    // A distance in metres as kilometres: metres / 1000 in single precision, two decimals
    // (1234 -> "1.23", 1200 -> "1.2", 3000 -> "3").
    static std::string kilometres(int metres);
};

}  // namespace game
