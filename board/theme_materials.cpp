/*
 * Turns a theme number and a dealt face code into the resource path of a material: the theme's
 * folder followed by one entry of its name table. Three of the tables are generated from a
 * numbering pattern, the fruit names are written out. They are built during static initialisation,
 * so static initialisers elsewhere cannot count on them yet. Folder and table are chosen in
 * separate switches, which must agree on what each theme number means.
 */
#include "board/theme_materials.h"

#include <cstdio>

namespace tessera::themes {

namespace {
std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::array<std::string, 68> BuildDimand() {
  std::array<std::string, 68> names;
  // Four variants to a group, groups counted from 1 and variants from 0: i = 5 gives gm_02_01, and
  // the last, 67, gives gm_17_03.
  for (int i = 0; i < 68; ++i) names[static_cast<std::size_t>(i)] = "gm_" + TwoDigits(i / 4 + 1) + "_" + TwoDigits(i % 4);
  return names;
}

std::array<std::string, 36> BuildOracle() {
  std::array<std::string, 36> names;
  for (int i = 0; i < 36; ++i) names[static_cast<std::size_t>(i)] = "Orpng_c" + std::to_string(i + 1);
  return names;
}

std::array<std::string, 36> BuildPlant() {
  std::array<std::string, 36> names;
  for (int i = 0; i < 36; ++i) names[static_cast<std::size_t>(i)] = "plant_mat_" + TwoDigits(i + 1);
  return names;
}
}  // namespace

const std::array<std::string, 68> TabDimandMats = BuildDimand();
const std::array<std::string, 44> TabFruitMats = {
    "frb_apple",        "frb_avocado",     "frb_banana",          "frb_blueberry",   "frb_cantaloupemelon",
    "frb_cherry",       "frb_coconut",     "frb_dragon_fruit",    "frb_durian",      "frb_grape",
    "frb_green_apple",  "frb_guava",       "frb_jujube",          "frb_kiwi",        "frb_lemon",
    "frb_litchi",       "frb_longan_fruit", "frb_loquat_fruit",   "frb_mango",       "frb_mirablle",
    "frb_mulberry",     "frb_orange",      "frb_oriental_melon",  "frb_papaya",      "frb_passion",
    "frb_peach",        "frb_pear",        "frb_pepino",          "frb_persimmon",   "frb_pineapple",
    "frb_pink_pear",    "frb_plantain",    "frb_plum",            "frb_pomegranate", "frb_pomelo",
    "frb_star_fruit",   "frb_strawberry",  "frb_sugar_apple",     "frb_sun",         "frb_tangerine",
    "frb_tomato",       "frb_watermelon",  "frb_waxapple",        "frb_yellow_cherry_tomato",
};
const std::array<std::string, 36> TabOracleMats = BuildOracle();
const std::array<std::string, 36> TabPlantMats = BuildPlant();

std::string_view ThemeFolder(int selStyle) {
  switch (selStyle) {
    case 1: return "Materials/Fruit/";
    case 2: return "Materials/Oracle/";
    case 3: return "Materials/Plant/";
    default: return "Materials/Dimand/";
  }
}

std::span<const std::string> ThemeMaterialNames(int selStyle) {
  switch (selStyle) {
    case 1: return TabFruitMats;
    case 2: return TabOracleMats;
    case 3: return TabPlantMats;
    // Has to be the same fallback as in ThemeFolder, or an unknown style would join one theme's
    // folder to another's names.
    default: return TabDimandMats;
  }
}

// Code 34 gives 33, while 0, 35 or a negative code gives 34. That index still lies inside the
// smallest tables, which have 36 entries, so FaceMaterialPath can index without a bounds check.
int MaterialIndex(int faceCode) { return faceCode >= 1 && faceCode <= kFaceCodes ? faceCode - 1 : kFaceCodes; }

std::string FaceMaterialPath(int selStyle, int faceCode) {
  return std::string(ThemeFolder(selStyle)) +
         ThemeMaterialNames(selStyle)[static_cast<std::size_t>(MaterialIndex(faceCode))];
}

std::string FaceTextureFile(std::string_view materialPath) { return std::string(materialPath) + ".png"; }

std::vector<std::string> AllFaceMaterialPaths() {
  std::vector<std::string> paths;
  // Grouped by theme: 68 + 44 + 36 + 36 = 184 paths.
  for (int theme = 0; theme < kThemeCount; ++theme)
    for (const std::string& name : ThemeMaterialNames(theme)) paths.push_back(std::string(ThemeFolder(theme)) + name);
  return paths;
}

}  // namespace tessera::themes
