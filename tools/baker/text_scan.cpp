/*
 * Collects the code points inside the string literals of C++ source in one pass.
 * AddLiteralCodepoints moves a single index over the text and skips comments and character
 * literals whole, so a quote inside them opens no string. Inside strings DecodeUtf8 moves that
 * same index, by at least one byte per call, so the loops end even on broken text.
 */
#include "tools/baker/text_scan.h"

#include <string>

namespace baker {

namespace {

// One UTF-8 sequence from s[i]; 0 (and one byte consumed) when it is not one.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  // The lead byte's top bits tell how many bytes follow: 0xE2 >> 4 is 14, so two. A stray
  // continuation byte gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0;
  }
  // Keeps the lead byte's payload bits: E2 82 AC starts as 2 and grows by six bits a step to
  // 0x20AC.
  std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      // Drops the lead byte alone, so a character starting right after it is still read.
      ++i;
      return 0;
    }
    cp = cp << 6 | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

void AddLiteralCodepoints(std::string_view s, std::set<std::uint32_t>& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
    } else if (c == '\'') {
      // A character literal: skip it, escapes included ('\'' and '"').
      ++i;
      while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // A raw string R"delim( ... )delim": everything inside counts as it is.
      const std::size_t open = s.find('(', i + 2);
      if (open == std::string_view::npos) return;
      const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
      const std::size_t end = s.find(close, open + 1);
      const std::size_t stop = end == std::string_view::npos ? s.size() : end;
      // The test against 0x20 drops control characters and also the 0 that marks a bad byte.
      for (std::size_t k = open + 1; k < stop;)
        if (const std::uint32_t cp = DecodeUtf8(s, k); cp >= 0x20 && cp != 0x7F) out.insert(cp);
      i = end == std::string_view::npos ? s.size() : end + close.size();
    } else if (c == '"') {
      ++i;
      // A line end closes the string too, so a missing quote does not swallow the lines after it.
      while (i < s.size() && s[i] != '"' && s[i] != '\n') {
        if (s[i] == '\\') {
          // "\"" and "\\" are the characters themselves; other escapes draw nothing.
          if (i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\' || s[i + 1] == '\'')) out.insert(static_cast<unsigned char>(s[i + 1]));
          i += 2;
          continue;
        }
        if (const std::uint32_t cp = DecodeUtf8(s, i); cp >= 0x20 && cp != 0x7F) out.insert(cp);
      }
      ++i;
    } else {
      ++i;
    }
  }
}

}  // namespace baker
