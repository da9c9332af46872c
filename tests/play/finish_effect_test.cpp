// The finish burst: the spawner rule, which template plays, and how long the copy lives.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/particles.h"
#include "play/finish_effect.h"
#include "tests/support/headless.h"

namespace tessera {
namespace {

// The board object carries FinalProc, which takes the CreateFinalTime message, and the spawners
// are added by each test. The two meet only through the static SpecialEffectsScript::Instance.
class FinishEffectTest : public ::testing::Test {
 protected:
  FinishEffectTest() {
    // Short-lived particles that keep emitting far longer than they live.
    for (const char* path : {"Test/BurstA", "Test/BurstB"})
      h.engine().resources().AddTemplate(path, [](core::GameObject& root) {
        auto& p = root.AddComponent<core::ParticleSystem>();
        // The lifetime is a tenth of the emission time, so a copy removed after 0.5 s cannot be
        // mistaken for one that went when it stopped emitting at 5 s.
        p.startLifetime = 0.5f;
        p.duration = 5.0f;
        p.emissionRate = 30;
      });
    board = &h.engine().CreateObject("Scripts");
    board->AddComponent<FinalProc>();
  }
  SpecialEffectsScript& Spawner(const char* name, const char* templatePath) {
    // The spawner registers itself while it is being added, before its template path is set and
    // without a frame being stepped. The path is needed only when the burst is made.
    auto& spawner = h.engine().CreateObject(name).AddComponent<SpecialEffectsScript>();
    spawner.fireEffect = templatePath;
    return spawner;
  }

  testing_support::Headless h;
  core::GameObject* board = nullptr;
};

TEST_F(FinishEffectTest, TheNewestOfTwoSpawnersWinsWithAnError) {
  Spawner("EffectsA", "Test/BurstA");
  EXPECT_EQ(h.LogCount("Multiple instances of SpecialEffectsHelper!"), 0);
  SpecialEffectsScript& second = Spawner("EffectsB", "Test/BurstB");
  EXPECT_EQ(h.LogCount("Multiple instances of SpecialEffectsHelper!"), 1);
  EXPECT_EQ(SpecialEffectsScript::Instance, &second);
  // The return value is the number of receivers, so 1 shows that the message reached FinalProc.
  // The copy can be found at once, under the last part of its template path.
  EXPECT_EQ(board->SendMessage("CreateFinalTime", ""), 1);
  EXPECT_NE(h.engine().Find("BurstB"), nullptr);
  EXPECT_EQ(h.engine().Find("BurstA"), nullptr);
}

TEST_F(FinishEffectTest, TheCopyPlaysAtTheOriginOnTheGalaxyLayerAndGoesAfterItsLifetime) {
  Spawner("Effects", "Test/BurstA");
  h.Step();
  board->SendMessage("CreateFinalTime", "");
  core::GameObject* copy = h.engine().Find("BurstA");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(core::Approximately(copy->transform().position(), {0, 0, 0}));
  auto* particles = copy->GetComponent<core::ParticleSystem>();
  // The template sets neither layer nor order, so these values are put on the copy when it is
  // made.
  EXPECT_EQ(particles->sortingLayerName, "Galaxy");
  EXPECT_EQ(particles->sortingOrder, -50);
  // 0.45 s is just short of the 0.5 s lifetime, and 0.1 s more takes it to 0.55 s.
  h.StepSeconds(0.45f);
  EXPECT_NE(h.engine().Find("BurstA"), nullptr);
  h.StepSeconds(0.1f);
  EXPECT_EQ(h.engine().Find("BurstA"), nullptr) << "gone after its start lifetime, still emitting or not";
}

TEST_F(FinishEffectTest, ASpawnerOfAnEarlierSceneCountsAsNone) {
  h.engine().RegisterScene("Game", [](core::Engine& e) {
    e.CreateObject("Effects").AddComponent<SpecialEffectsScript>().fireEffect = "Test/BurstA";
  });
  h.engine().StartFirstScene("Game");
  // Loading the same scene again makes a second spawner while the static still refers to the
  // first. That one must not raise the error, and Instance must move on to the object now in the
  // scene.
  h.engine().LoadScene("Game");
  h.Step();
  EXPECT_EQ(h.LogCount("Multiple instances of SpecialEffectsHelper!"), 0);
  ASSERT_NE(SpecialEffectsScript::Instance, nullptr);
  EXPECT_EQ(&SpecialEffectsScript::Instance->gameObject(), h.engine().Find("Effects"));
}

TEST_F(FinishEffectTest, NoSpawnerOrAMissingTemplateIsNoCrash) {
  board->SendMessage("CreateFinalTime", "");
  Spawner("Effects", "Test/Nothing");
  board->SendMessage("CreateFinalTime", "");
  h.Step();
  // Only the board and the spawner are left, so neither message produced an object.
  EXPECT_EQ(h.engine().objectCount(), 2u);
}

}  // namespace
}  // namespace tessera
