/*
 * Keeps preferences in memory, in one map per value type, and words the warning for a store that
 * cannot be used. Setters take effect at once and return true, so nothing is ever pending, and the
 * values go when the object does.
 */
#include "platform/core/prefs.h"

#include <cassert>
#include <optional>
#include <string>

namespace core {

int MemoryPrefStore::GetInt(std::string_view key) {
  auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

float MemoryPrefStore::GetFloat(std::string_view key) {
  auto it = floats_.find(key);
  return it == floats_.end() ? 0.0f : it->second;
}

bool MemoryPrefStore::SetInt(std::string_view key, int value) {
  ints_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemoryPrefStore::SetFloat(std::string_view key, float value) {
  floats_.insert_or_assign(std::string(key), value);
  return true;
}

std::optional<std::string> MemoryPrefStore::GetText(std::string_view key, std::size_t maxBytes) {
  auto it = texts_.find(key);
  if (it == texts_.end()) return std::string();
  // Too long for this reader gives nothing, while an absent key gives an empty text, so a caller
  // can tell the two apart.
  if (it->second.size() > maxBytes) return std::nullopt;
  return it->second;
}

bool MemoryPrefStore::SetText(std::string_view key, std::string_view value) {
  assert(value.size() <= kMaxTextBytes);
  texts_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

std::string UnusableStoreWarning(std::string_view where, std::string_view why) {
  return "Warning: cannot use the preference store at " + std::string(where) + " (" + std::string(why) +
         "); records will not be kept in this run";
}

}  // namespace core
