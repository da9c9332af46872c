// Runs the board autoplayer from CTest: autoplay_levels MODE[:FROM-TO] SEED...
// Exit status as for the game's --board-autoplay; several seeds run one after another.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "board/autoplay.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: autoplay_levels MODE[:FROM-TO] SEED...\n";
    return 2;
  }
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size()) {
      std::cerr << "autoplay_levels: seed must be a non-negative integer, got \"" << text << "\"\n";
      return 2;
    }
    const int result = tessera::RunBoardAutoplay(argv[1], seed, std::cout, std::cerr);
    if (result == 2) return 2;
    if (result != 0) status = 1;
  }
  return status;
}
