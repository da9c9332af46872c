#pragma once
// The device's system-language name, as a phone reports it: "English",
// "ChineseSimplified", "ChineseTraditional", "Japanese", ...

#include <string>

namespace core {

// From the locale environment: LANGUAGE's first entry (as gettext reads it,
// unless the locale is C or POSIX), else LC_ALL, LC_MESSAGES, LANG in that
// order; "English" when none is set or the code is not known.
std::string DeviceLanguage();
// Maps a locale code ("zh_TW.UTF-8", "zh-Hans", "de_DE@euro") or a language
// name ("Chinese", "english") to a language name.
std::string LanguageFromLocale(const std::string& locale);

}  // namespace core
