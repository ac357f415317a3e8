#pragma once
// A list of tags shared between a vehicle's weapon set, its launchers and their projectiles.
// Handing a list on shares the one array instead of copying it, so a shot costs no allocation
// and every holder reads the same tags. Nobody edits a list in place: assigning replaces it.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"

namespace TolmWeaponSystem {

class TagList {
 public:
  using Tags = std::vector<std::string>;

  TagList() : tags_(none()) {}
  TagList(std::initializer_list<std::string> tags) : tags_(std::make_shared<const Tags>(tags)) {}
  TagList(Tags tags) : tags_(std::make_shared<const Tags>(std::move(tags))) {}

  const Tags& tags() const { return *tags_; }
  operator const Tags&() const { return *tags_; }
  Tags::const_iterator begin() const { return tags_->begin(); }
  Tags::const_iterator end() const { return tags_->end(); }
  size_t size() const { return tags_->size(); }
  bool empty() const { return tags_->empty(); }
  const std::string& operator[](size_t i) const { return (*tags_)[i]; }
  bool contains(std::string_view tag) const {
    for (const std::string& t : *tags_)
      if (t == tag) return true;
    return false;
  }
  /// Whether two holders share the very same array (not merely equal contents).
  bool sameArray(const TagList& o) const { return tags_ == o.tags_; }

  bool operator==(const TagList& o) const { return *tags_ == *o.tags_; }
  bool operator==(const Tags& o) const { return *tags_ == o; }

 private:
  static const std::shared_ptr<const Tags>& none() {
    static const std::shared_ptr<const Tags> e = std::make_shared<const Tags>();
    return e;
  }
  std::shared_ptr<const Tags> tags_;
};

}  // namespace TolmWeaponSystem

namespace engine {
// Scene data: a JSON array of strings. Clones share the template's array.
template <>
struct FieldCodec<TolmWeaponSystem::TagList> {
  static void read(TolmWeaponSystem::TagList& out, const json& j, FieldContext& ctx) {
    std::vector<std::string> v;
    FieldCodec<std::vector<std::string>>::read(v, j, ctx);
    out = TolmWeaponSystem::TagList(std::move(v));
  }
  static void copy(TolmWeaponSystem::TagList& dst, const TolmWeaponSystem::TagList& src, const CloneMap&) { dst = src; }
};
}  // namespace engine
