/*
 * Loads the OpenGL function pointers from a fake driver and parses version strings, with no OpenGL
 * context needed. FakeDriver hands LoadGlFunctions a lookup that returns a distinct address per
 * name, or null for names it lacks, and the tests compare the global gl pointers with those
 * addresses. The pointers are shared by the whole process and keep their values from one load to
 * the next, which the missing-function test relies on.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/gl_loader.h"

namespace {

// A driver that has every function but the ones named; each found one at an
// address of its own, never called.
class FakeDriver {
 public:
  explicit FakeDriver(std::set<std::string> lacking = {}) : lacking_(std::move(lacking)) {}
  render::GlLookup Lookup() {
    // The lookup refers to this driver, which must outlive it. Asking for a name adds its entry,
    // and a std::map never moves its entries, so AddressOf gives the same address later.
    return [this](const char* name) -> void* { return lacking_.count(name) ? nullptr : &addresses_[name]; };
  }
  void* AddressOf(const std::string& name) { return &addresses_[name]; }

 private:
  std::set<std::string> lacking_;
  std::map<std::string, char> addresses_;
};

TEST(GlLoader, EveryFunctionPointsWhereTheDriverSaysByItsGlName) {
  FakeDriver driver;
  EXPECT_EQ(render::LoadGlFunctions(driver.Lookup()), "");
  EXPECT_EQ(reinterpret_cast<void*>(glActiveTexture), driver.AddressOf("glActiveTexture"));
  EXPECT_EQ(reinterpret_cast<void*>(glClear), driver.AddressOf("glClear"));
  EXPECT_EQ(reinterpret_cast<void*>(glViewport), driver.AddressOf("glViewport"));
}

TEST(GlLoader, AMissingFunctionIsNamedAndLeftNull) {
  struct Case {
    std::set<std::string> lacking;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"glBlitFramebuffer"}, "OpenGL function glBlitFramebuffer is missing from the driver"},
      // The first and the last of the table, named in its order.
      {{"glViewport", "glActiveTexture"}, "OpenGL functions glActiveTexture, glViewport are missing from the driver"},
  };
  for (const Case& c : cases) {
    FakeDriver complete;
    // Fills every pointer first; otherwise the null checks below could pass merely because nothing
    // had been loaded yet.
    ASSERT_EQ(render::LoadGlFunctions(complete.Lookup()), "");
    FakeDriver driver(c.lacking);
    EXPECT_EQ(render::LoadGlFunctions(driver.Lookup()), c.error);
    // Not a pointer into the earlier driver: a call would go there.
    if (c.lacking.count("glBlitFramebuffer")) {
      EXPECT_EQ(glBlitFramebuffer, nullptr);
    }
    if (c.lacking.count("glViewport")) {
      EXPECT_EQ(glViewport, nullptr);
    }
    // A missing function does not stop the load: the others still point into the new driver.
    EXPECT_EQ(reinterpret_cast<void*>(glClear), driver.AddressOf("glClear"));
  }
}

TEST(GlLoader, TheVersionIsTheLeadingMajorAndMinor) {
  struct Case {
    const char* text;
    std::optional<render::GlVersion> version;
    bool meets33;
  };
  // Major and minor are compared as numbers, major first: 10.0 passes although "10" sorts before
  // "3" as text, and 2.10 fails despite its larger minor.
  const std::vector<Case> cases = {
      {"4.5 (Core Profile) Mesa 22.3.6", render::GlVersion{4, 5}, true},
      {"3.3.0 NVIDIA 535.54", render::GlVersion{3, 3}, true},
      {"3.2 Mesa", render::GlVersion{3, 2}, false},
      {"10.0", render::GlVersion{10, 0}, true},
      {"2.10", render::GlVersion{2, 10}, false},
      {"OpenGL ES 3.2 Mesa", std::nullopt, false},
      {"4", std::nullopt, false},
      {"4.", std::nullopt, false},
      {"", std::nullopt, false},
      {nullptr, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto version = render::ParseGlVersion(c.text);
    // A std::string must not be built from a null pointer, so the null case gets a label.
    const std::string text = c.text ? c.text : "(null)";
    EXPECT_EQ(version, c.version) << text;
    // An unparsed version counts as too old; the && keeps the empty optional from being read.
    EXPECT_EQ(version && (*version >= render::GlVersion{3, 3}), c.meets33) << text;
  }
}

}  // namespace
