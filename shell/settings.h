#pragma once
// The settings file, $XDG_CONFIG_HOME/tessera/settings.toml:
//
//   [adverts]
//   enabled = true        # false: every advert fails to load, none is shown
//   app_id = "..."
//   banner_id = "..."
//   interstitial_id = "..."
//
// A missing file means the defaults; a file that does not parse is an error.

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

struct Settings {
  // The local advertising backend accepts any non-empty ids.
  std::string advertAppId = "tessera-local-app";
  std::string advertBannerId = "tessera-local-banner";
  std::string advertInterstitialId = "tessera-local-interstitial";
  bool advertsEnabled = true;
};

struct SettingsResult {
  Settings settings;
  std::string error;  // "FILE:LINE:COLUMN: what is wrong"; empty when fine
};

SettingsResult LoadSettings(const std::filesystem::path& path);
// The same for text already read; `file` names it in errors.
SettingsResult ParseSettings(std::string_view text, const std::string& file);
std::filesystem::path DefaultSettingsPath();

}  // namespace shell
