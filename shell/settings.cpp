/*
 * Turns the TOML settings file into a SettingsResult: the defaults, overwritten by the keys that
 * are present, or an error naming the place. LoadSettings deals with the file system and hands the
 * text to ParseSettings, which checks it and stops at the first mistake. Values go straight into
 * the result as they are read, so a result with an error may be half filled: look at `error`
 * before using `settings`.
 */
#include "shell/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/core/paths.h"

namespace shell {

namespace {

constexpr std::string_view kAdvertKeys[] = {"enabled", "app_id", "banner_id", "interstitial_id"};

// Reads an optional key of the value's type; a key of another type is an error.
template <class T>
bool ReadValue(const toml::table& table, std::string_view key, T& out, const char* typeName, const std::string& file,
               std::string& error) {
  // An absent key counts as success and leaves `out` alone, which is how the default survives.
  const toml::node* node = table.get(key);
  if (!node) return true;
  if (const auto* value = node->as<T>()) {
    out = value->get();
    return true;
  }
  const auto& where = node->source().begin;
  error = file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": adverts." +
          std::string(key) + " must be " + typeName;
  return false;
}

bool ReadString(const toml::table& table, std::string_view key, std::string& out, const std::string& file,
                std::string& error) {
  return ReadValue(table, key, out, "a string", file, error);
}

}  // namespace

SettingsResult LoadSettings(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const std::string file = path.string();
  std::ifstream in(path, std::ios::binary);
  // On some platforms a directory opens as a stream without complaint, so the stream's state alone
  // is not enough.
  if (!std::filesystem::is_regular_file(path, ec) || !in) {
    SettingsResult result;
    result.error = file + ": cannot read the settings file";
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSettings(text.str(), file);
}

SettingsResult ParseSettings(std::string_view text, const std::string& file) {
  SettingsResult result;
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    result.error = file + ":" + std::to_string(e.source().begin.line) + ":" + std::to_string(e.source().begin.column) +
                   ": " + std::string(e.description());
    return result;
  }
  if (const toml::node* adverts = root.get("adverts")) {
    const toml::table* table = adverts->as_table();
    if (!table) {
      result.error = file + ": [adverts] must be a table";
      return result;
    }
    // A misspelt key would otherwise be dropped without a word (adverts left on).
    for (const auto& [key, value] : *table)
      if (std::find(std::begin(kAdvertKeys), std::end(kAdvertKeys), key.str()) == std::end(kAdvertKeys)) {
        const auto& where = key.source().begin;
        std::string known;
        // The separator is empty only while `known` is, giving "enabled, app_id, banner_id,
        // interstitial_id".
        for (std::string_view k : kAdvertKeys) known += (known.empty() ? "" : ", ") + std::string(k);
        result.error = file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": adverts." +
                       std::string(key.str()) + " is not a setting (" + known + ")";
        return result;
      }
    Settings& s = result.settings;
    // The || chain stops at the first key of the wrong type, so its message is not overwritten by
    // a later one.
    if (!ReadString(*table, "app_id", s.advertAppId, file, result.error) ||
        !ReadString(*table, "banner_id", s.advertBannerId, file, result.error) ||
        !ReadString(*table, "interstitial_id", s.advertInterstitialId, file, result.error) ||
        !ReadValue(*table, "enabled", s.advertsEnabled, "true or false", file, result.error))
      return result;
  }
  return result;
}

std::filesystem::path DefaultSettingsPath() { return core::UserConfigDir() / "settings.toml"; }

}  // namespace shell
