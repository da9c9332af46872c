// tessera_baker: renders the art recipes of assets/ into PNGs.
//   tessera_baker --src assets --out build/assets [--stamp FILE] [--only SUBSTRING]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/theme_materials.h"
#include "tools/baker/fonts.h"
#include "tools/baker/gems.h"
#include "tools/baker/recipe.h"

namespace fs = std::filesystem;
using namespace baker;

namespace {

struct Job {
  fs::path output;
  std::function<bool(Image&, Fonts&, std::string&)> draw;
  int width = 256, height = 256;
};

bool AddDimand(const fs::path& file, const fs::path& out, std::vector<Job>& jobs, std::string& error) {
  RecipeFile recipe;
  if (!ParseRecipeFile(file, recipe, error)) return false;
  std::vector<GemStyle> groups;
  for (const auto& h : recipe.header) {
    if (h[0] != "gem") continue;
    bool ok = false;
    if (h.size() < 4) return (error = file.string() + ": gem NN #colour SETTING", false);
    GemStyle style{ParseColor(h[2], ok), std::atoi(h[3].c_str())};
    if (!ok || std::atoi(h[1].c_str()) != static_cast<int>(groups.size()) + 1 || style.setting < 0 || style.setting > 4)
      return (error = file.string() + ": bad gem line for group " + h[1], false);
    groups.push_back(style);
  }
  if (groups.size() != 17) return (error = file.string() + ": needs 17 gem groups, has " + std::to_string(groups.size()), false);
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (int cut = 0; cut < 4; ++cut) {
      // The board's table: four cuts of each of the 17 groups, in order.
      const std::string name =
          tessera::themes::FaceTextureFile(tessera::themes::TabDimandMats[g * 4 + static_cast<std::size_t>(cut)]);
      const auto background = recipe.background;
      const GemStyle style = groups[g];
      jobs.push_back({out / "Materials" / "Dimand" / name, [background, style, cut](Image& image, Fonts& fonts, std::string& err) {
                        if (!RunRecipe(image, background, fonts, err)) return false;
                        DrawGem(image, style, cut);
                        return true;
                      }});
    }
  return true;
}

bool AddRecipes(const fs::path& file, const fs::path& out, std::vector<Job>& jobs, std::string& error) {
  RecipeFile recipe;
  if (!ParseRecipeFile(file, recipe, error)) return false;
  for (const Picture& p : recipe.pictures) {
    const fs::path target = recipe.theme.empty() ? out / p.name : out / "Materials" / recipe.theme / (p.name + ".png");
    const std::string where = file.string() + ":" + std::to_string(p.firstLine) + " (" + p.name + ")";
    const auto lines = p.lines;
    jobs.push_back({target,
                    [lines, where](Image& image, Fonts& fonts, std::string& err) {
                      if (RunRecipe(image, lines, fonts, err)) return true;
                      err = where + ": " + err;
                      return false;
                    },
                    p.width, p.height});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, out, stamp;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--src") src = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else if (flag == "--stamp") stamp = argv[i + 1];
    else if (flag == "--only") only = argv[i + 1];
    else {
      std::fprintf(stderr, "tessera_baker: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (src.empty() || out.empty()) {
    std::fprintf(stderr, "usage: tessera_baker --src ASSETS --out DIR [--stamp FILE] [--only TEXT]\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "tessera_baker: SDL start-up failed: %s\n", SDL_GetError());
    return 1;
  }

  std::vector<Job> jobs;
  std::string error;
  bool ok = AddDimand(src / "faces" / "dimand.txt", out, jobs, error);
  for (const char* theme : {"fruit.txt", "oracle.txt", "plant.txt"})
    ok = ok && AddRecipes(src / "faces" / theme, out, jobs, error);
  if (ok && fs::is_directory(src / "ui"))
    for (const auto& entry : fs::directory_iterator(src / "ui"))
      if (entry.path().extension() == ".txt") ok = ok && AddRecipes(entry.path(), out, jobs, error);
  if (!ok) {
    std::fprintf(stderr, "tessera_baker: %s\n", error.c_str());
    return 1;
  }
  if (!only.empty()) std::erase_if(jobs, [&](const Job& j) { return j.output.string().find(only) == std::string::npos; });

  std::atomic<std::size_t> next{0};
  std::mutex errorsMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    Fonts fonts;
    for (std::size_t i; (i = next++) < jobs.size();) {
      const Job& job = jobs[i];
      Image image(job.width, job.height);
      std::string err;
      std::error_code ec;
      fs::create_directories(job.output.parent_path(), ec);
      if (!job.draw(image, fonts, err) || !SavePng(image, job.output.string(), err)) {
        const std::lock_guard lock(errorsMutex);
        errors.push_back(job.output.string() + ": " + err);
      }
    }
  };
  std::vector<std::thread> threads;
  const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  for (const auto& e : errors) std::fprintf(stderr, "tessera_baker: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  std::printf("tessera_baker: %zu pictures in %s\n", jobs.size(), out.string().c_str());
  if (!stamp.empty()) std::ofstream(stamp) << jobs.size() << '\n';
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
