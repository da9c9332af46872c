/*
 * Ties each scene name to the function that builds it, in one constant table. RegisterAllScenes
 * gives the engine the board, play and frontend resources first, then walks the table and
 * registers each pair.
 */
#include "shell/scenes/scene_list.h"

#include "board/board_resources.h"
#include "frontend/frontend_resources.h"
#include "platform/core/engine.h"
#include "play/play_resources.h"
#include "progress/scene_names.h"

namespace shell {

namespace {

struct SceneEntry {
  const char* name;
  void (*build)(core::Engine&);
};

// The last two names share a builder, which receives only the engine, so nothing passed from here
// tells it which was loaded.
constexpr SceneEntry kScenes[] = {
    {tessera::scenes::kBoot, BuildBootScene},
    {tessera::scenes::kMenu, BuildMenuScene},
    {tessera::scenes::kClassicSelect, BuildClassicSelectScene},
    {tessera::scenes::kChallengeLadder, BuildChallengeLadderScene},
    {tessera::scenes::kClassicGame, BuildMainGame},
    {tessera::scenes::kChallengeGame, BuildMainGame},
};

}  // namespace

void RegisterAllScenes(core::Engine& engine) {
  tessera::RegisterBoardResources(engine.resources());
  tessera::RegisterPlayResources(engine.resources());
  tessera::RegisterFrontendResources(engine.resources());
  for (const SceneEntry& scene : kScenes) engine.RegisterScene(scene.name, scene.build);
}

}  // namespace shell
