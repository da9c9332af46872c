/*
 * Passes each written line on to the sinks in the order they were added, and keeps a copy while
 * capturing so that lines can be counted by their start.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <charconv>

#include "platform/core/number_text.h"

namespace core {

void Log::Write(std::string_view line) {
  if (capturing_) captured_.emplace_back(line);
  for (const auto& entry : sinks_) entry.sink(line);
}

int Log::AddSink(Sink sink) {
  sinks_.push_back({nextHandle_, std::move(sink)});
  return nextHandle_++;
}

void Log::RemoveSink(int handle) {
  std::erase_if(sinks_, [handle](const Entry& e) { return e.handle == handle; });
}

void Log::StartCapture() {
  capturing_ = true;
  captured_.clear();
}

// The captured lines stay and can still be counted, until StartCapture clears them.
void Log::StopCapture() { capturing_ = false; }

int Log::CountStartingWith(std::string_view prefix) const {
  return static_cast<int>(std::count_if(captured_.begin(), captured_.end(),
                                        [prefix](const std::string& l) { return l.starts_with(prefix); }));
}

std::string FormatFloat(float value) { return ShortestText(value); }

}  // namespace core
