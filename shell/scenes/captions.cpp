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
    {"LEVEL", "关卡"},     {"TILES", "牌数"},     {"TIME", "时间"},       {"CLEARED", "过关"},
    {"CLASSIC", "经典模式"}, {"CHALLENGE", "挑战模式"},
    {"Undo stops at the last shuffle", "撤销只能回到上次洗牌"},
    {"No pairs left — shuffling", "没有可消的牌了——重新洗牌"},
    {"CONTINUE", "继续游戏"},     {"BEST", "最佳"},        {"New best!", "新纪录！"},
};

}  // namespace

std::string Caption(const char* english) {
  if (tessera::BootStatics::Langauge == tessera::kChineseLanguage)
    for (const Translation& t : kChinese)
      if (t.english == english) return t.chinese;
  return english;
}

}  // namespace shell
