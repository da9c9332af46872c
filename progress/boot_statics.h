#pragma once
// What the boot object finds out once and every screen may read: the
// interface language. The boot object derives from this struct, so
// StartScript::Langauge names the same static while the menu reads it
// without including the shell.

#include <string>

namespace tessera {

struct BootStatics {
  // The interface language name ("Chinese", "English", ...); empty until the
  // boot object exists.
  static std::string Langauge;

  static void ResetStatics();
};

inline constexpr const char* kChineseLanguage = "Chinese";

}  // namespace tessera
