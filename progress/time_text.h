#pragma once
// How every screen writes a play time: the game clock, the final panel and the
// best times of the select screens read the same.

#include <string>

namespace tessera {

// "mm:ss" after rounding to the millisecond: whole minutes (an hour counts
// 60) and the seconds 0..59, each at least two digits. Nothing below zero.
std::string FormatMinutesSeconds(float seconds);

}  // namespace tessera
