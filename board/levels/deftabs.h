/*
 * Declares level layouts as eleven static arrays of string views, five a and six b, each scoped by
 * its own class. The arrays need one out-of-class definition, where entries left without an
 * initialiser become empty views.
 */
#pragma once
// The level tables. Written by tools/levelgen; change the generator, not this file.

#include <string_view>

namespace tessera::levels {

class deftab_a1 {
 public:
  static const std::string_view deftabs_a1[52];
};

class deftab_a2 {
 public:
  static const std::string_view deftabs_a2[52];
};

class deftab_a3 {
 public:
  static const std::string_view deftabs_a3[52];
};

class deftab_a4 {
 public:
  static const std::string_view deftabs_a4[52];
};

class deftab_a5 {
 public:
  // One entry fewer than the other tables: the last index is 50, not 51.
  static const std::string_view deftabs_a5[51];
};

class deftab_b1 {
 public:
  static const std::string_view deftabs_b1[52];
};

class deftab_b2 {
 public:
  static const std::string_view deftabs_b2[52];
};

class deftab_b3 {
 public:
  static const std::string_view deftabs_b3[52];
};

class deftab_b4 {
 public:
  static const std::string_view deftabs_b4[52];
};

class deftab_b5 {
 public:
  static const std::string_view deftabs_b5[52];
};

class deftab_b6 {
 public:
  static const std::string_view deftabs_b6[52];
};

}  // namespace tessera::levels
