#pragma once
// The face materials of the four themes: folder and name tables. The board
// looks faces up here; the face-art test checks that every name has a baked image.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::themes {

extern const std::array<std::string, 68> TabDimandMats;
extern const std::array<std::string, 44> TabFruitMats;
extern const std::array<std::string, 36> TabOracleMats;
extern const std::array<std::string, 36> TabPlantMats;

inline constexpr int kThemeCount = 4;
// Dealt face codes are 1..kFaceCodes; they map to material indices 0..33,
// anything else to index kFaceCodes.
inline constexpr int kFaceCodes = 34;

// "Materials/Dimand/" for 0 and any value other than 1, 2, 3.
std::string_view ThemeFolder(int selStyle);
std::span<const std::string> ThemeMaterialNames(int selStyle);
int MaterialIndex(int faceCode);
// Resource path of the material that shows a face code in a theme.
std::string FaceMaterialPath(int selStyle, int faceCode);
// Image file of a material path, relative to the asset folder.
std::string FaceTextureFile(std::string_view materialPath);
// Every material path of the four themes, all entries of the tables.
std::vector<std::string> AllFaceMaterialPaths();

}  // namespace tessera::themes
