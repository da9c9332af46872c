// The sound of a run: a window's run opens the device, a missing device is one
// warning and silence, a headless run never asks for one, and the stored
// choice mutes whichever service there is.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "progress/sound_setting.h"
#include "shell/app.h"
#include "tests/support/headless.h"

namespace {

struct Device : core::SilentAudio {};

TEST(SoundStart, TheDeviceOnlyWithAWindowAndNoneIsAWarning) {
  const struct {
    const char* run;
    bool headless;
    bool deviceThere;
    bool storedOff;
    bool asked;
    const char* warning;  // "" for none
  } cases[] = {
      {"a window with a device", false, true, false, true, ""},
      {"a window without one", false, false, false, true,
       "Warning: no sound device: none here; the game plays on without sound"},
      {"headless", true, true, false, false, ""},
      {"a window, sound switched off", false, true, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    testing_support::Headless h;
    h.engine().SetAudio(nullptr);  // as a fresh engine has: the silent stand-in
    if (c.storedOff) h.engine().prefs().SetInt(tessera::kSoundOffKey, 1);
    bool asked = false;
    Device* opened = nullptr;
    shell::StartSound(h.engine(), c.headless, "/data", [&](const std::filesystem::path& dir, std::string& warning) {
      asked = true;
      EXPECT_EQ(dir, "/data");
      std::unique_ptr<core::Audio> device;
      if (c.deviceThere) device = std::make_unique<Device>(), opened = static_cast<Device*>(device.get());
      else warning = "no sound device: none here";
      return device;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(opened != nullptr && &h.engine().audio() == opened, c.asked && c.deviceThere);
    EXPECT_EQ(h.LogCount("Warning: "), *c.warning ? 1 : 0);
    if (*c.warning) {
      EXPECT_TRUE(h.LogHas(c.warning));
    }
    EXPECT_EQ(h.engine().audio().muted(), c.storedOff);
  }
}

}  // namespace
