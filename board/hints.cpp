// Hints (two markers on the last pair found) and reshuffles on request.

#include "board/make_cube.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/sound_names.h"

namespace tessera {

void MakeCube::DestroyHintMarkers() {
  if (childCubeHint0) engine().Destroy(childCubeHint0);
  if (childCubeHint1) engine().Destroy(childCubeHint1);
  // Cleared so that a second call, or one with no hint on show, destroys nothing.
  childCubeHint0 = childCubeHint1 = nullptr;
}

void MakeCube::DropSelection() {
  HideMaskCube0(0);
  HideMaskCube1(0);
  SeledCount = 0;
}

void MakeCube::SetHint(int /*rei*/) {
  // A negative enPairHitX1 means there is no pair to mark. Both refusals come before the count
  // drops, so a refused request costs no hint.
  if (BusyTime > 0 || ShowHintTime > 0 || enPairHitX1 < 0) return;
  if (PlayStatics::HintCount <= 0) return;
  PlayStatics::HintCount -= 1;

  const core::quat rotation = core::EulerToQuat({0, 180, 0});
  const core::vec3 lift(0.0f, 0.0f, 0.075f);
  core::Engine& eng = engine();
  DestroyHintMarkers();
  childCubeHint0 = eng.Instantiate("MjboxHint", CellPosition(enPairHitX1, enPairHitY1, enPairHitZ1) + lift, rotation);
  childCubeHint1 = eng.Instantiate("MjboxHint", CellPosition(enPairHitX2, enPairHitY2, enPairHitZ2) + lift, rotation);

  DropSelection();
  eng.audio().Play(sounds::kHint);
  // A further hint is refused while this is above zero; the shorter BusyTime also holds off
  // reshuffle, undo and redo.
  ShowHintTime = 10.5f;
  BusyTime = 0.35f;
  ++changes_;
}

void MakeCube::SetReshuffle(int /*rei*/) {
  if (BusyTime > 0) return;
  if (PlayStatics::ReshuffleCount <= 0) return;
  PlayStatics::ReshuffleCount -= 1;
  // No tile changes cell here: RepTime above zero marks a deal as pending, which CaptureGame saves
  // and RestoreGame starts again with these same two times.
  RepTime = 0.5f;
  BusyTime = 1.2f;
  engine().audio().Play(sounds::kReshuffle);
  DropSelection();
  DestroyHintMarkers();
  ++changes_;
}

}  // namespace tessera
