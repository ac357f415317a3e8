#pragma once
// Per-physics-tick trace of named objects as JSON lines, formatted so that two runs with one
// seed compare byte for byte.
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class World;

class Trace {
 public:
  Trace(std::vector<std::string> names, std::ostream& out) : names_(std::move(names)), out_(out) {}
  /// One line per named object that exists now.
  void write(World& world);

 private:
  std::vector<std::string> names_;
  std::ostream& out_;
};

}  // namespace engine
