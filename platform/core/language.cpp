#include "platform/core/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace core {

namespace {
constexpr std::array<std::pair<const char*, const char*>, 16> kLanguages = {{
    {"zh", "Chinese"}, {"en", "English"}, {"de", "German"}, {"fr", "French"},
    {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"}, {"sv", "Swedish"},
    {"pl", "Polish"}, {"tr", "Turkish"}, {"ar", "Arabic"}, {"el", "Greek"},
}};
}  // namespace

std::string LanguageFromLocale(const std::string& locale) {
  std::string lower;
  for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [code, name] : kLanguages) {
    std::string nameLower;
    for (const char* p = name; *p; ++p) nameLower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (lower == nameLower) return name;
  }
  // "zh_CN.UTF-8", "zh-Hans", "de_DE@euro": the letters before the first separator.
  const auto end = lower.find_first_of("_-.@");
  const std::string code = lower.substr(0, end);
  for (const auto& [c, name] : kLanguages)
    if (code == c) return name;
  return "English";
}

std::string DeviceLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") return LanguageFromLocale(value);
  }
  return "English";
}

}  // namespace core
