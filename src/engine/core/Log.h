#pragma once
// The engine's log: plain text lines, counted for the run report, echoed to stderr when asked.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  void write(std::string_view line);
  const std::map<std::string, int, std::less<>>& counts() const { return counts_; }
  int count(std::string_view line) const;
  int total() const { return total_; }
  void setEcho(bool e) { echo_ = e; }
  /// Extra listener (tests capture lines with it).
  void setSink(std::function<void(std::string_view)> s) { sink_ = std::move(s); }
  void clear();

 private:
  std::map<std::string, int, std::less<>> counts_;
  int total_ = 0;
  bool echo_ = false;
  std::function<void(std::string_view)> sink_;
};

/// Static access for behaviours; writes to the current world's log.
struct Debug {
  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);
};

}  // namespace engine
