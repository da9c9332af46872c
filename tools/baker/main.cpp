// tessera_baker: renders the art recipes of assets/ into PNGs and synthesises its sounds into WAVs.
//   tessera_baker --src assets --out build/assets [--stamp FILE] [--only SUBSTRING]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/theme_materials.h"
#include "tools/baker/fonts.h"
#include "tools/baker/gems.h"
#include "tools/baker/recipe.h"
#include "tools/baker/recipe_file.h"
#include "tools/baker/sounds.h"

namespace fs = std::filesystem;
using namespace baker;

namespace {

// One picture to bake: a worker in main makes an image of the given size, passes it to draw and
// saves the result to output. Since draw runs long after the job was built, and on another thread,
// it has to own copies of the recipe data it uses.
struct Job {
  fs::path output;
  std::function<bool(Image&, Fonts&, std::string&)> draw;
  int width = 256, height = 256;
  std::vector<fs::path> reads;  // baked pictures this one draws with: they are baked first
};

// Turns the header's gem lines into 17 * 4 = 68 jobs that share the recipe's background and differ
// in the gem drawn on it. Jobs are added only after the whole header has passed its checks.
bool AddDimand(const fs::path& file, const fs::path& out, std::vector<Job>& jobs, std::string& error) {
  RecipeFile recipe;
  if (!ParseRecipeFile(file, recipe, error)) return false;
  std::vector<GemStyle> groups;
  for (const auto& h : recipe.header) {
    if (h[0] != "gem") continue;
    bool ok = false;
    if (h.size() < 5) return (error = file.string() + ": gem NN #colour SETTING MARK", false);
    GemStyle style{ParseColor(h[2], ok), std::atoi(h[3].c_str()), std::atoi(h[4].c_str())};
    // Groups must be numbered 1, 2, 3 and so on in file order, because a group's position in
    // `groups` picks its file names below. The third gem line must say 3, or 03, which atoi reads
    // alike.
    if (!ok || std::atoi(h[1].c_str()) != static_cast<int>(groups.size()) + 1 || style.setting < 0 ||
        style.setting >= kGemSettings || style.mark < 0 || style.mark >= kGemMarks)
      return (error = file.string() + ": bad gem line for group " + h[1], false);
    // Gems of one cut are told apart by their gold as well as their colour.
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (groups[g].setting == style.setting && groups[g].mark == style.mark) {
        char other[24];
        std::snprintf(other, sizeof other, "%02zu", g + 1);
        return (error = file.string() + ": gem groups " + other + " and " + h[1] + " have the same setting and mark", false);
      }
    groups.push_back(style);
  }
  if (groups.size() != 17) return (error = file.string() + ": needs 17 gem groups, has " + std::to_string(groups.size()), false);
  // Group g with a given cut takes table entry g * 4 + cut: the fifth group (g = 4) with cut 2
  // takes entry 18. The count check above keeps the last index at 67.
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (int cut = 0; cut < 4; ++cut) {
      // The board's table: four cuts of each of the 17 groups, in order.
      const std::string name =
          tessera::themes::FaceTextureFile(tessera::themes::TabDimandMats[g * 4 + static_cast<std::size_t>(cut)]);
      const auto background = recipe.background;
      const GemStyle style = groups[g];
      // Background, style and cut are captured by value, since `recipe` and `groups` are gone when
      // the job runs. The background goes first because the gem is drawn over it.
      jobs.push_back({out / "Materials" / "Dimand" / name, [background, style, cut](Image& image, Fonts& fonts, std::string& err) {
                        if (!RunRecipe(image, background, fonts, {}, err)) return false;
                        DrawGem(image, style, cut);
                        return true;
                      },
                      256, 256, {}});
    }
  return true;
}

Job PictureJob(const Picture& p, const fs::path& target, const fs::path& out) {
  const auto lines = p.lines;
  const std::string where = p.where + " (" + p.name + ")";
  Job job{target,
          [lines, where, out](Image& image, Fonts& fonts, std::string& err) {
            if (RunRecipe(image, lines, fonts, out, err)) return true;
            err = where + ": " + err;
            return false;
          },
          p.width, p.height, {}};
  // Joined to the same `out` as the job outputs, because Rounds finds the maker of a picture by
  // comparing these paths.
  for (const std::string& file : PicturesRead(p.lines)) job.reads.push_back(out / file);
  return job;
}

bool AddFaces(const fs::path& file, const fs::path& out, std::vector<Job>& jobs, std::string& error) {
  RecipeFile recipe;
  if (!ParseRecipeFile(file, recipe, error)) return false;
  for (Picture& p : recipe.pictures) {
    std::vector<std::string> expanded;
    // Macros are expanded before the job is built: PictureJob searches the lines for pictures they
    // read, and one named only inside a macro would otherwise not count towards the baking order.
    if (!ExpandMacros(p.lines, recipe.macros, expanded, error)) return (error = p.where + ": " + error, false);
    p.lines = std::move(expanded);
    jobs.push_back(PictureJob(p, out / "Materials" / recipe.theme / (p.name + ".png"), out));
  }
  return true;
}

bool AddUi(const fs::path& folder, const fs::path& out, std::vector<Job>& jobs, std::string& error) {
  std::vector<Picture> pictures;
  if (!LoadUiRecipes(folder, pictures, error)) return false;
  for (const Picture& p : pictures) jobs.push_back(PictureJob(p, out / p.name, out));
  return true;
}

// Jobs in rounds: each round only reads pictures of earlier rounds (or, when
// --only left their recipes out, pictures already on disk).
bool Rounds(const std::vector<Job>& jobs, std::vector<std::vector<std::size_t>>& rounds, std::string& error) {
  std::map<fs::path, std::size_t> maker;
  for (std::size_t i = 0; i < jobs.size(); ++i) maker[jobs[i].output] = i;
  // -1 marks a job whose round is not known yet; a finished one is answered from here, so shared
  // inputs are worked out once.
  std::vector<int> round(jobs.size(), -1);
  std::function<int(std::size_t, int)> roundOf = [&](std::size_t i, int depth) -> int {
    if (round[i] >= 0) return round[i];
    // A chain without a loop visits each job at most once, so its depth stays below the number of
    // jobs. Going deeper means that pictures read each other.
    if (depth > static_cast<int>(jobs.size())) return -1;
    int r = 0;
    for (const fs::path& read : jobs[i].reads) {
      const auto it = maker.find(read);
      if (it == maker.end()) {
        std::error_code ec;
        if (fs::exists(read, ec)) continue;
        error = jobs[i].output.string() + " draws " + read.string() + ", which no recipe bakes";
        return -1;
      }
      const int before = roundOf(it->second, depth + 1);
      if (before < 0) {
        // Set only when still empty, so the message from the deepest call, such as a picture that
        // no recipe bakes, survives the way back up.
        if (error.empty()) error = jobs[i].output.string() + " and " + read.string() + " draw each other";
        return -1;
      }
      // One round after the latest input: if A reads nothing, B reads A, and C reads A and B, they
      // get rounds 0, 1 and 2.
      r = std::max(r, before + 1);
    }
    return round[i] = r;
  };
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const int r = roundOf(i, 0);
    if (r < 0) return false;
    if (rounds.size() <= static_cast<std::size_t>(r)) rounds.resize(static_cast<std::size_t>(r) + 1);
    rounds[static_cast<std::size_t>(r)].push_back(i);
  }
  return true;
}

// Sounds are quick to make: all of them on every bake, each to Sounds/NAME.wav.
bool BakeSounds(const fs::path& folder, const fs::path& out, std::size_t& count, std::string& error) {
  std::vector<SoundRecipe> sounds;
  if (!LoadSoundRecipes(folder, sounds, error)) return false;
  std::error_code ec;
  // The result is not looked at here; if the folder could not be made, WriteWav has nowhere to
  // write.
  fs::create_directories(out / "Sounds", ec);
  for (const SoundRecipe& sound : sounds) {
    std::vector<std::int16_t> samples;
    if (!Synthesise(sound, samples, error) || !WriteWav(out / "Sounds" / (sound.name + ".wav"), samples, error))
      return false;
  }
  count = sounds.size();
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
  // IMG_Init returns the set of formats that are ready, not a zero for success, hence the test of
  // the PNG bit.
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "tessera_baker: SDL start-up failed: %s\n", SDL_GetError());
    return 1;
  }

  std::vector<Job> jobs;
  std::string error;
  // Each later step runs only while ok holds, so `error` still describes the first failure when it
  // is printed.
  bool ok = AddDimand(src / "faces" / "dimand.txt", out, jobs, error);
  for (const char* theme : {"fruit.txt", "oracle.txt", "plant.txt"})
    ok = ok && AddFaces(src / "faces" / theme, out, jobs, error);
  ok = ok && AddUi(src / "ui", out, jobs, error);
  // Filtering comes before Rounds, so a picture that a kept job reads but whose own job was
  // dropped is looked for on disk instead. The text may match anywhere in the output path.
  if (ok && !only.empty())
    std::erase_if(jobs, [&](const Job& j) { return j.output.string().find(only) == std::string::npos; });
  std::vector<std::vector<std::size_t>> rounds;
  if (!ok || !Rounds(jobs, rounds, error)) {
    std::fprintf(stderr, "tessera_baker: %s\n", error.c_str());
    return 1;
  }

  std::mutex errorsMutex;
  std::vector<std::string> errors;
  // hardware_concurrency may return 0 when it cannot tell, so at least one worker is forced; 16 is
  // the upper limit.
  const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  for (const auto& batch : rounds) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
      // Each worker has its own Fonts, so the draw calls of different threads do not share one.
      Fonts fonts;
      // The atomic increment hands every index of the batch to exactly one worker, and `jobs`
      // itself is only read while the threads run.
      for (std::size_t k; (k = next++) < batch.size();) {
        const Job& job = jobs[batch[k]];
        Image image(job.width, job.height);
        std::string err;
        std::error_code ec;
        fs::create_directories(job.output.parent_path(), ec);
        if (!job.draw(image, fonts, err) || !SavePng(image, job.output.string(), err)) {
          // `errors` is the one container that the workers all write to, so each append takes the
          // lock.
          const std::lock_guard lock(errorsMutex);
          errors.push_back(job.output.string() + ": " + err);
        }
      }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
    // Waiting for the whole batch puts its pictures on disk before the next round starts to read
    // them.
    for (auto& t : threads) t.join();
    if (!errors.empty()) break;  // later rounds would read what failed
  }
  for (const auto& e : errors) std::fprintf(stderr, "tessera_baker: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  std::size_t sounds = 0;
  if (!BakeSounds(src / "sounds", out, sounds, error)) {
    std::fprintf(stderr, "tessera_baker: %s\n", error.c_str());
    return 1;
  }
  std::printf("tessera_baker: %zu pictures and %zu sounds in %s\n", jobs.size(), sounds, out.string().c_str());
  // Reached only when all pictures and sounds were written, so a failed bake leaves the stamp as
  // it was.
  if (!stamp.empty()) std::ofstream(stamp) << jobs.size() + sounds << '\n';
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
