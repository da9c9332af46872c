#pragma once
// The statics that the board and the game screen share: tiles left, pair count,
// hint and reshuffle counters and the grid bounds the camera frames.
//
// They live here, below the game screen, because the board writes them and the
// board must not depend on play/. The game screen derives from this struct
// (class PlayScript : public core::Component, public PlayStatics), so
// PlayScript::HintCount and PlayStatics::HintCount name the same static.

namespace tessera {

struct PlayStatics {
  static int HintCount;       // hints left in this level
  static int ReshuffleCount;  // reshuffles left in this level
  static int CardAmount;      // tiles left on the board
  static int enPairAmounmt;   // removable pairs found by the last pair count
  static int DefMaxX;         // copies of the board's extents
  static int DefMaxY;
  static int DefMaxZ;

  static void ResetStatics();
};

}  // namespace tessera
