// Pictures decoded side by side: each result in its path's place whatever the
// number of threads, a failure or a throw kept to its own picture, and the
// decodes really running at once.

#include "platform/render/picture_batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// "Decodes" a path into a picture as wide as the path is long; "bad..." fails
// and "throw..." throws. With `meet`, the first two calls wait for each other.
class FakeHost : public render::RenderHost {
 public:
  bool meet = false;
  bool met = false;

  bool LoadPicture(const std::string& path, render::Picture& picture, std::string& error) override {
    if (meet) Meet();
    if (path.rfind("bad", 0) == 0) {
      error = "no such picture " + path;
      return false;
    }
    if (path.rfind("throw", 0) == 0) throw std::runtime_error("out of memory");
    picture.width = static_cast<int>(path.size());
    picture.height = 1;
    picture.rgba.assign(path.size() * 4, 7);
    return true;
  }
  bool OpenFonts(int, std::string&) override { return false; }
  float LineHeight() const override { return 0; }
  bool RenderGlyph(std::uint32_t, bool, render::GlyphPicture&) override { return false; }
  void Log(const std::string&) override {}

 private:
  void Meet() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (++arrived_ > 2) return;
    if (arrived_ == 2) {
      met = true;
      together_.notify_all();
      return;
    }
    together_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_ >= 2; });
  }
  std::mutex mutex_;
  std::condition_variable together_;
  int arrived_ = 0;
};

TEST(PictureBatch, EachResultIsItsPathsWhateverTheThreads) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) paths.push_back(std::string(static_cast<std::size_t>(i % 7 + 1), 'x') + ".png");
  paths[5] = "bad.png";
  paths[17] = "throw.png";
  for (unsigned threads : {0u, 1u, 3u, 8u, 100u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    FakeHost host;
    const std::vector<render::DecodedPicture> out = render::DecodePictures(host, paths, threads);
    ASSERT_EQ(out.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (i == 5) {
        EXPECT_FALSE(out[i].ok);
        EXPECT_EQ(out[i].error, "no such picture bad.png");
      } else if (i == 17) {
        EXPECT_FALSE(out[i].ok);
        EXPECT_EQ(out[i].error, "cannot decode throw.png: out of memory");
      } else {
        EXPECT_TRUE(out[i].ok) << i;
        EXPECT_EQ(out[i].picture.width, static_cast<int>(paths[i].size())) << i;
        EXPECT_EQ(out[i].picture.rgba.size(), paths[i].size() * 4) << i;
      }
    }
  }
  FakeHost host;
  EXPECT_TRUE(render::DecodePictures(host, {}, 4).empty());
}

TEST(PictureBatch, DecodesRunAtOnce) {
  FakeHost host;
  host.meet = true;
  const auto out = render::DecodePictures(host, {"a.png", "b.png", "c.png"}, 2);
  EXPECT_TRUE(host.met) << "the first two decodes never overlapped";
  for (const auto& picture : out) EXPECT_TRUE(picture.ok);
}

}  // namespace
