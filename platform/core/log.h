#pragma once
// The engine log: one line an entry. Sinks receive every line; tests capture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  void Write(std::string_view line);

  // Returns a handle for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int handle);

  // Capture keeps every line in memory until StopCapture (tests read them back).
  void StartCapture();
  void StopCapture();
  const std::vector<std::string>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }
  // Number of captured lines that start with prefix.
  int CountStartingWith(std::string_view prefix) const;

 private:
  struct Entry {
    int handle;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int nextHandle_ = 1;
  bool capturing_ = false;
  std::vector<std::string> captured_;
};

// Text form of a float in log lines: shortest form that reads back the same.
std::string FormatFloat(float value);

}  // namespace core
