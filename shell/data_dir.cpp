/*
 * Finds the game's art by testing a few folders in turn and accepting one only when art::kStar is
 * a regular file in it. A failed search comes back as text in the result.
 */
#include "shell/data_dir.h"

#include <system_error>

#include "assets/art_catalog.h"

namespace shell {

namespace {

bool HoldsArt(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / art::kStar, ec);
}

}  // namespace

DataDirResult FindDataDir(const std::filesystem::path& exeDir, const char* override) {
  DataDirResult result;
  std::error_code ec;
  // A non-empty override ends the search either way: a folder without the art gives an error and
  // does not fall back to the usual places.
  if (override && *override) {
    const std::filesystem::path dir = std::filesystem::absolute(override, ec).lexically_normal();
    if (!ec && HoldsArt(dir)) result.dir = dir;
    else result.error = "TESSERA_DATA_DIR=" + std::string(override) + " is not a game data folder (no " +
                        std::string(art::kStar) + " in it)";
    return result;
  }
  // For /opt/bin these are /opt/bin/assets and /opt/share/tessera, tried in that order, so a build
  // tree wins over an installed copy.
  const std::filesystem::path candidates[] = {exeDir / "assets", (exeDir / ".." / "share" / "tessera").lexically_normal()};
  for (const auto& dir : candidates) {
    if (HoldsArt(dir)) {
      result.dir = dir;
      return result;
    }
  }
  result.error = "no game data found: looked in " + candidates[0].string() + " and " + candidates[1].string() +
                 " (TESSERA_DATA_DIR names another folder)";
  return result;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace shell
