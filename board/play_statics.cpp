/*
 * Gives the shared level counters and extents their single definition, zero at program start, and
 * one call that returns the whole set to zero.
 */
#include "board/play_statics.h"

#include "platform/core/statics.h"

namespace tessera {

int PlayStatics::HintCount = 0;
int PlayStatics::ReshuffleCount = 0;
int PlayStatics::CardAmount = 0;
int PlayStatics::enPairAmounmt = 0;
int PlayStatics::DefMaxX = 0;
int PlayStatics::DefMaxY = 0;
int PlayStatics::DefMaxZ = 0;

void PlayStatics::ResetStatics() {
  HintCount = 0;
  ReshuffleCount = 0;
  CardAmount = 0;
  enPairAmounmt = 0;
  DefMaxX = 0;
  DefMaxY = 0;
  DefMaxZ = 0;
}

TESSERA_REGISTER_STATICS(PlayStatics)

}  // namespace tessera
