// tessera_desktop_preview: a stand-alone scene for checking the renderer and the
// art before the game scenes exist: a stack of tiles in one theme, a marker, a
// burst, a top bar. Options: --theme Dimand|Fruit|Oracle|Plant, --frames N,
// --screenshot PATH, --bench (no vsync; prints "N frames, F fps"), --label TEXT
// (the first top-bar text, e.g. Chinese captions; a character the glyph file
// lacks draws blank, logged once).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/particles.h"
#include "platform/core/rendering.h"
#include "platform/core/ui.h"
#include "assets/art_catalog.h"
#include "board/board_resources.h"
#include "board/theme_materials.h"
#include "platform/desktop/desktop_backend.h"

namespace {

// Theme number of a theme's folder name ("Fruit" is 1); unknown names are gems.
int ThemeNumber(const std::string& theme) {
  // The whole folder string must match, including case, so a misspelled name silently shows theme
  // 0.
  for (int n = 0; n < tessera::themes::kThemeCount; ++n)
    if (tessera::themes::ThemeFolder(n) == "Materials/" + theme + "/") return n;
  return 0;
}

// Both anchors take the same point, so a widget is placed by one point of its parent plus an
// offset. Returning the object lets callers chain the component that gives it its look.
core::GameObject& Widget(core::Engine& e, const char* name, core::GameObject* parent, core::vec2 anchor, core::vec2 pos, core::vec2 size) {
  auto& o = e.CreateObject(name, parent);
  auto& r = o.AddComponent<core::UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return o;
}

// Builds the whole scene in one pass. The art and board resources are registered first because
// everything after them looks up materials and sprites by name. The tile loop must also run before
// the markers, which find their tiles by the names given there. At least three tiles are needed,
// since the hint marker uses the third from last.
void BuildPreview(core::Engine& e, const std::string& theme, const std::string& firstLabel, int columns, int rows, int layers) {
  art::RegisterArt(e.resources());
  tessera::RegisterBoardResources(e.resources());
  const int themeNumber = ThemeNumber(theme);
  auto& camera = e.CreateObject("Main Camera");
  camera.AddComponent<core::Camera>().clearColor = {0.12f, 0.2f, 0.24f, 1};
  camera.transform().SetPosition({-1.2f, 1.0f, -3.4f});
  camera.transform().LookAt({0, 0, 0});
  auto& sun = e.CreateObject("Sun");
  sun.AddComponent<core::DirectionalLight>();
  sun.transform().SetEulerAngles({35, -25, 0});

  const core::Material* body = e.resources().FindMaterial("Tiles/Body");
  int n = 0;
  // Each layer is one column and one row smaller than the one below and is centred again, so its
  // tiles sit half a tile over the gaps beneath. With 8 columns, x runs from -0.91 to 0.91 in
  // layer 0 and from -0.78 to 0.78 in layer 1. Higher layers have lower z, which is towards the
  // camera.
  for (int z = 0; z < layers; ++z)
    for (int y = 0; y < rows - z; ++y)
      for (int x = 0; x < columns - z; ++x) {
        auto& tile = e.CreateObject("MJ:" + std::to_string(n));
        tile.transform().SetPosition({0.26f * (static_cast<float>(x) - (columns - z - 1) * 0.5f), 0.28f * (static_cast<float>(y) - (rows - z - 1) * 0.5f), -0.115f * static_cast<float>(z)});
        // The half turn points the tile's own +z side at the camera, which stands at negative z.
        // The face is a child with no transform set here, so it turns along with the tile.
        tile.transform().SetEulerAngles({0, 180, 0});
        auto& mr = tile.AddComponent<core::MeshRenderer>();
        mr.mesh = "tile";
        mr.materials = {body};
        auto& face = e.CreateObject("MFace", &tile);
        auto& fr = face.AddComponent<core::MeshRenderer>();
        fr.mesh = "tile_face";
        // Face numbers run from 1 to 35 and then repeat: tile 34 gets face 35 and tile 35 gets
        // face 1 again.
        fr.materials = {e.resources().FindMaterial(tessera::themes::FaceMaterialPath(themeNumber, n % 35 + 1))};
        ++n;
      }
  // A selection marker on the first tile of the top layer, a hint marker on another.
  for (int k = 0; k < 2; ++k) {
    // Tiles are numbered along x, then y, then layer, so n - 1 is the last tile of the top layer's
    // last row. With the default 113 tiles, the selection goes to MJ:112 and the hint to MJ:110,
    // two places along x before it.
    const core::vec3 at = e.Find(("MJ:" + std::to_string(k == 0 ? n - 1 : n - 3)).c_str())->transform().position();
    auto& marker = e.CreateObject(k == 0 ? "MJMask0" : "MjHint");
    marker.transform().SetPosition(at + core::vec3(0, 0, 0.075f));
    // Markers are not children of their tiles, so they need the same half turn themselves.
    marker.transform().SetEulerAngles({0, 180, 0});
    auto& pr = marker.AddComponent<core::MeshRenderer>();
    pr.mesh = "marker";
    pr.materials = {e.resources().FindMaterial(k == 0 ? "Markers/Select" : "Markers/Hint")};
  }
  auto& burst = e.CreateObject("Burst");
  burst.transform().SetPosition({0, 0.3f, -0.6f});
  auto& ps = burst.AddComponent<core::ParticleSystem>();
  ps.texture = std::string(art::kStar);
  ps.startColor = {1, 0.85f, 0.3f, 1};
  ps.startSize = 0.12f;
  ps.gravity = {0, -0.3f, 0};
  // Far longer than a short run, so the burst's particles have not expired when a screenshot is
  // taken at the end.
  ps.startLifetime = 1000;
  ps.burstCount = 60;
  ps.startSpeedMin = 0.1f;
  ps.startSpeedMax = 0.3f;

  auto& canvas = e.CreateObject("Canvas");
  // The widget sizes and offsets below are in these units: the 1200 wide bar leaves 80 of the 1280
  // uncovered.
  canvas.AddComponent<core::Canvas>().referenceResolution = {1280, 720};
  auto& bar = Widget(e, "TopImage", &canvas, {0.5f, 1}, {0, -50}, {1200, 90});
  auto& barImage = bar.AddComponent<core::UiImage>();
  barImage.sprite = e.resources().FindSprite("UI/TopBar");
  barImage.sliced = true;
  // Only the first text comes from the command line. The others are fixed samples and do not
  // follow the number of tiles built above.
  const std::string labels[] = {firstLabel, "Tiles 64(12)", "01:23"};
  const char* icons[] = {"UI/IconLevel", "UI/IconTiles", "UI/IconTime"};
  for (int i = 0; i < 3; ++i) {
    // Icons land at x = -420, -140 and 140 from the canvas centre, with each text 120 further
    // right. They are children of the canvas, not of the bar, so moving the bar means changing
    // their offsets too.
    const float x = -420.0f + 280.0f * static_cast<float>(i);
    Widget(e, "Icon", &canvas, {0.5f, 1}, {x, -50}, {50, 50}).AddComponent<core::UiImage>().sprite = e.resources().FindSprite(icons[i]);
    auto& label = Widget(e, "Text", &canvas, {0.5f, 1}, {x + 120, -50}, {200, 60}).AddComponent<core::UiText>();
    label.text = labels[i];
    label.fontSize = 36;
    label.bold = true;
    label.align = core::TextAlign::Left;
  }
  const char* buttons[] = {"UI/ButtonHint", "UI/ButtonReshuffle", "UI/ButtonHome"};
  for (int i = 0; i < 3; ++i) {
    // Offsets count leftwards from the right edge: -90, -220, -350. The first entry, the hint
    // button, is therefore the rightmost.
    auto& b = Widget(e, "Button", &canvas, {1, 0}, {-90.0f - 130.0f * static_cast<float>(i), 80}, {110, 110});
    b.AddComponent<core::UiImage>().sprite = e.resources().FindSprite(buttons[i]);
    // The badge is a child of its button, so its anchor is the button's corner and it follows when
    // the button moves.
    auto& badge = Widget(e, "Badge", &b, {1, 1}, {-12, -12}, {44, 44});
    badge.AddComponent<core::UiImage>().sprite = e.resources().FindSprite("UI/Badge");
    auto& t = Widget(e, "Text", &badge, {0.5f, 0.5f}, {0, 1}, {44, 44}).AddComponent<core::UiText>();
    t.text = std::to_string(3 + i);
    t.fontSize = 26;
    t.bold = true;
  }
}

}  // namespace

// Returns 2 for bad arguments, and 1 if the backend cannot be created or the run reports problems;
// otherwise 0.
int main(int argc, char** argv) {
  std::string theme = "Fruit", screenshot, label = "Level 1";
  long frames = -1;
  bool bench = false;
  // The default stack holds 64 + 49 = 113 tiles; --big gives 108 + 88 + 70.
  int columns = 8, rows = 8, layers = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Options with a value take the next argument as it is, even if it starts with dashes. When
    // such an option comes last, its test fails and it falls through to the usage message.
    if (a == "--theme" && i + 1 < argc) theme = argv[++i];
    else if (a == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
    else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
    else if (a == "--label" && i + 1 < argc) label = argv[++i];
    else if (a == "--bench") bench = true;
    else if (a == "--big") columns = 12, rows = 9, layers = 3;  // 266 tiles
    else {
      std::fprintf(stderr, "usage: %s [--theme NAME] [--frames N] [--screenshot PATH] [--bench] [--big] [--label TEXT]\n", argv[0]);
      return 2;
    }
  }
  desktop::DesktopOptions options;
  options.vsync = !bench;
  // Without this, unchanged frames could be skipped and the measured rate would not reflect
  // drawing.
  options.redrawEveryFrame = bench;
  // When the variable is unset the backend's default stays; text that is not a number gives 0.
  if (const char* ms = std::getenv("TESSERA_MSAA")) options.multisamples = std::atoi(ms);
  std::string error;
  auto backend = desktop::DesktopBackend::Create(options, error);
  if (!backend) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  // The engine holds on to the backend by reference, so the backend is declared first and outlives
  // it.
  core::Engine engine(*backend);
  // The builder captures main's locals by reference, which works because they live until the
  // engine is gone.
  engine.RegisterScene("Preview", [&](core::Engine& e) { BuildPreview(e, theme, label, columns, rows, layers); });
  engine.StartFirstScene("Preview");
  core::FrameLoopOptions loop;
  loop.fixedStep = bench;
  loop.maxFrames = frames;
  loop.screenshotAtEnd = screenshot;
  if (bench) {
    // Every frame must be drawn for a frame rate to mean anything: keep the camera turning.
    loop.afterFrame = [](core::Engine& e) {
      // Orbits the camera about the vertical axis through the origin, where the stack is centred.
      e.Find("Main Camera")->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 0.2f);
      return true;
    };
  }
  const core::FrameLoopResult ran = core::RunFrameLoop(engine, loop);
  for (const auto& p : ran.problems) std::fprintf(stderr, "preview: %s\n", p.c_str());
  std::printf("drawn %ld, skipped %ld, draw calls %d\n", backend->framesDrawn(), backend->framesSkipped(), backend->drawCalls());
  // An average over the whole run: 600 frames in 4 seconds print as 150 fps.
  if (bench) std::printf("%ld frames, %.0f fps\n", ran.frames, static_cast<double>(ran.frames) / ran.seconds);
  return ran.problems.empty() ? 0 : 1;
}
