#pragma once
// Parsing JSON text from files and scripts into one-line errors. Nesting is bounded before the
// parser runs, so no later recursive walk (building, copying, printing) can run out of stack.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Bad JSON text: "bad JSON near line N: what" or "nested deeper than N levels (line L)", already
/// safe to print on one line.
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

/// Parses `text`; throws JsonTextError on bad JSON, on numbers out of the double range and on
/// arrays or objects nested deeper than `maxDepth`.
nlohmann::json parseJsonText(std::string_view text, int maxDepth);

}  // namespace engine
