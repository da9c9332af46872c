// Any text as a kept game: it is read or refused with the line at fault, what
// is read writes back to the same text's meaning, and the check against the
// catalogue answers for every game read, never reading outside a grid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/make_cube.h"
#include "progress/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto game = tessera::DecodeSavedGame(text, error);
  if (!game) {
    if (!error.starts_with("line ")) __builtin_trap();
    return 0;
  }
  std::string again;
  const auto back = tessera::DecodeSavedGame(tessera::EncodeSavedGame(*game), again);
  if (!back || !(*back == *game)) __builtin_trap();
  (void)tessera::MakeCube::SavedGameMisfit(*game);
  return 0;
}
