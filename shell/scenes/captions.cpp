/*
 * Caption scans a fixed table from the top when the program-wide language setting is Chinese, and
 * otherwise hands the key straight back.
 */
#include "shell/scenes/captions.h"

#include <string_view>

#include "progress/boot_statics.h"

namespace shell {

namespace {

struct Translation {
  std::string_view english;
  const char* chinese;
};

constexpr Translation kChinese[] = {
    {"LEVEL", "关卡"},
    {"TIME", "时间"},
    // Tiles left, and in brackets the pairs that can be taken now: "64(8)".
    {"TILES (PAIRS)", "牌数（可消对数）"},
    {"CLEARED", "过关"},
    {"CLASSIC", "经典模式"},
    {"CHALLENGE", "挑战模式"},
    {"DIM BLOCKED: ON", "压住的牌变暗：开"},
    {"DIM BLOCKED: OFF", "压住的牌变暗：关"},
    {"Undo stops at the last shuffle", "撤销只能回到上次洗牌"},
    {"No pairs left — shuffling", "没有可消的牌了——重新洗牌"},
    {"CONTINUE", "继续游戏"},
    {"BEST", "最佳"},
    {"New best!", "新纪录！"},
    {"PAUSED", "暂停"},
    {"PRESS ANY KEY OR TAP TO GO ON", "按任意键或轻触继续"},
};

}  // namespace

std::string Caption(const char* english) {
  // The language is read on each call, so a string fetched earlier keeps its old language. Keys
  // match byte for byte, capitals and dashes included.
  if (tessera::BootStatics::Langauge == tessera::kChineseLanguage)
    for (const Translation& t : kChinese)
      if (t.english == english) return t.chinese;
  return english;
}

}  // namespace shell
