#pragma once
// The device's system-language name ("English", "Chinese", ...).

#include <string>

namespace core {

// From LC_ALL, LC_MESSAGES or LANG, in that order ("zh_CN.UTF-8" is "Chinese");
// "English" when none is set or the code is not known.
std::string DeviceLanguage();
// Maps a locale code or a language name to the name DeviceLanguage returns.
std::string LanguageFromLocale(const std::string& locale);

}  // namespace core
