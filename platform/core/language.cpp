/*
 * Reduces a locale setting or a language's own name to one of a fixed set of names, with English
 * as the answer when nothing matches. DeviceLanguage chooses the string from the environment and
 * LanguageFromLocale interprets it, comparing in lower case so that capitals do not matter.
 */
#include "platform/core/language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace core {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 16> kLanguages = {{
    {"zh", "ChineseSimplified"}, {"en", "English"}, {"de", "German"}, {"fr", "French"},
    {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"}, {"sv", "Swedish"},
    {"pl", "Polish"}, {"tr", "Turkish"}, {"ar", "Arabic"}, {"el", "Greek"},
}};

// Names a caller may give that no locale code maps to.
constexpr std::array<const char*, 2> kExtraNames = {"Chinese", "ChineseTraditional"};

std::string Lower(std::string_view text) {
  std::string lower;
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Taiwan, Hong Kong, Macau and the Hant script write traditional characters.
bool IsTraditionalChinese(const std::string& lower) {
  // The caller has already matched "zh", so two characters are there to skip. The mark must follow
  // at once: "zh-hans-hk" leaves "-hans-hk" and is not traditional.
  const std::string_view rest = std::string_view(lower).substr(2);
  for (const char* mark : {"_tw", "-tw", "_hk", "-hk", "_mo", "-mo", "_hant", "-hant"})
    if (rest.starts_with(mark)) return true;
  return false;
}

bool Says(const char* value) {
  if (!value || !*value) return false;
  const std::string_view v(value);
  return v != "C" && v != "POSIX";
}

}  // namespace

std::string LanguageFromLocale(const std::string& locale) {
  const std::string lower = Lower(locale);
  for (const auto& [code, name] : kLanguages)
    if (lower == Lower(name)) return name;
  for (const char* name : kExtraNames)
    if (lower == Lower(name)) return name;
  // The letters before the first separator name the language.
  const std::string code = lower.substr(0, lower.find_first_of("_-.@"));
  // Handled ahead of the table, whose "zh" entry knows only the simplified name.
  if (code == "zh") return IsTraditionalChinese(lower) ? "ChineseTraditional" : "ChineseSimplified";
  for (const auto& [c, name] : kLanguages)
    if (code == c) return name;
  return "English";
}

std::string DeviceLanguage() {
  const char* locale = nullptr;
  // The first variable that is not empty decides alone: with LC_ALL set to C, a German LANG is not
  // looked at and the answer is English.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (!Says(locale)) return "English";
  // gettext's list of preferred languages wins over the locale's own.
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    const std::string_view first = std::string_view(list).substr(0, std::string_view(list).find(':'));
    // "de:en" gives German. A list that starts with a colon has an empty first entry and falls
    // through to the locale.
    if (!first.empty()) return LanguageFromLocale(std::string(first));
  }
  return LanguageFromLocale(locale);
}

}  // namespace core
