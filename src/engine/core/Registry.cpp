/*
 * Keeps the table of component classes and turns scene JSON into field values. Classes are
 * inserted with their name, type and factory, and the first find of a class fills in its fields
 * and handlers. Those field entries call the fieldio readers, which check the kind and range of a
 * value and throw FieldError with a short description of what they got.
 */
#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/AssetUse.h"
#include "engine/core/Printable.h"

namespace engine {

Registry& Registry::get() {
  // Built on the first call, so registrations made during static initialisation work in whatever
  // order the .cpp files are initialised.
  static Registry r;
  return r;
}

bool Registry::insert(std::unique_ptr<ComponentType> t) {
  ComponentType* raw = t.get();
  // byName_ owns the entry and byType_ only points to it. The pointer outlasts a rehash because
  // the ComponentType itself stays in place on the heap.
  byType_[t->type] = raw;
  byName_[t->name] = std::move(t);
  return true;
}

const ComponentType* Registry::reflected(ComponentType* t) {
  // call_once makes concurrent finds wait until the fields and handlers are filled. Inherit runs
  // the base's Reflect straight into this entry, so the base's own flag plays no part.
  if (t && t->reflect) std::call_once(t->reflected, t->reflect, *t);
  return t;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : reflected(it->second.get());
}

const ComponentType* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : reflected(it->second);
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  // Hash map order is unspecified; sorting gives the same list each time.
  std::sort(out.begin(), out.end());
  return out;
}

const FieldInfo* ComponentType::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const HandlerInfo* ComponentType::handler(std::string_view n, std::type_index arg) const {
  auto it = handlers.find(std::string(n));
  if (it == handlers.end()) return nullptr;
  // The type must match exactly, with no conversions: a float handler is not found for an int
  // argument. The handler casts its untyped pointer back to the registered type, so a looser match
  // would misread the value.
  for (auto& h : it->second)
    if (h.arg == arg) return &h;
  return nullptr;
}

bool ComponentType::hasHandler(std::string_view n) const { return handlers.count(std::string(n)) > 0; }

std::string ComponentType::fieldNames() const {
  std::string s;
  for (auto& f : fields) {
    if (!s.empty()) s += ", ";
    s += f.name;
  }
  return s;
}

namespace fieldio {

namespace {

constexpr std::size_t kDescribeBytes = 60;
constexpr int kDescribeDepth = 3;

// Appends until the text passes 60 bytes or the nesting reaches depth 3: [1, [2, [3, [4]]]] comes
// out as [1, [2, [3, […]]]].
void describeInto(const json& j, std::string& out, int depth) {
  if (out.size() > kDescribeBytes) return;
  if (j.is_string()) {
    out += '"' + printable(j.get_ref<const std::string&>(), kDescribeBytes / 2) + '"';
  } else if (j.is_array() || j.is_object()) {
    const bool obj = j.is_object();
    out += obj ? '{' : '[';
    if (depth >= kDescribeDepth && !j.empty()) {
      out += "…";
    } else {
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        // Tested between items, so the closing brackets still follow a cut.
        if (out.size() > kDescribeBytes) {
          out += "…";
          break;
        }
        if (obj) out += '"' + printable(it.key(), kDescribeBytes / 2) + "\": ";
        describeInto(*it, out, depth + 1);
      }
    }
    out += obj ? '}' : ']';
  } else {
    out += j.dump();  // numbers, booleans, null: short and plain
  }
}

}  // namespace

std::string pathStep(std::string_view key) {
  std::string out = "/";
  // Escaping one character at a time keeps the "~" of a new "~1" from being escaped again: "a/b~c"
  // becomes "/a~1b~0c". The cut counts bytes of the key before escaping.
  for (char c : key.substr(0, kDescribeBytes)) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  if (key.size() > kDescribeBytes) out += "…";
  return out;
}

std::string describe(const json& j) {
  std::string out;
  describeInto(j, out, 0);
  if (out.size() > kDescribeBytes * 2) out = out.substr(0, kDescribeBytes * 2) + "…";
  return out;
}

namespace {
float number(const json& j, const char* what = "a number") {
  if (!j.is_number()) throw FieldError(std::string("expected ") + what + ", got " + describe(j));
  // Read as a double so the range can be tested before narrowing: 1e39 is finite here but exceeds
  // the float maximum of about 3.4e38.
  double d = j.get<double>();
  // Beyond the float range a value would turn into infinity in the simulation.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw FieldError(std::string("expected ") + what + " within the float range, got " + describe(j));
  return static_cast<float>(d);
}
// The target must be n floats in a row; callers pass the address of a first member and rely on the
// order of the members after it.
void floats(const json& j, float* out, size_t n, const char* what) {
  if (!j.is_array() || j.size() != n) throw FieldError(std::string("expected ") + what + ", got " + describe(j));
  for (size_t i = 0; i < n; ++i) out[i] = number(j[i], what);
}
}  // namespace

void read(const json& j, bool& v) {
  if (!j.is_boolean()) throw FieldError("expected true or false, got " + describe(j));
  v = j.get<bool>();
}
void read(const json& j, int& v) {
  // A number written as 2.0 is a float to the JSON library and is refused here.
  if (!j.is_number_integer()) throw FieldError("expected an integer, got " + describe(j));
  // Unsigned JSON numbers above INT64_MAX would wrap to negatives through a signed read.
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw FieldError("expected a 32-bit integer, got " + describe(j));
  v = static_cast<int>(j.get<std::int64_t>());
}
void read(const json& j, float& v) { v = number(j); }
void read(const json& j, double& v) { v = number(j); }
void read(const json& j, std::string& v) {
  if (!j.is_string()) throw FieldError("expected a string, got " + describe(j));
  v = j.get<std::string>();
}
void read(const json& j, Vector2& v) { floats(j, &v.x, 2, "[x, y]"); }
void read(const json& j, Vector3& v) { floats(j, &v.x, 3, "[x, y, z]"); }
void read(const json& j, Quaternion& v) {
  // An object without "euler" falls through to the array read, whose error names both accepted
  // forms.
  if (j.is_object() && j.contains("euler")) {
    Vector3 e;
    read(j.at("euler"), e);
    v = Quaternion::Euler(e);
    return;
  }
  float q[4];
  floats(j, q, 4, "[x, y, z, w] or {\"euler\": [x, y, z]}");
  v = Quaternion::Normalize({q[0], q[1], q[2], q[3]});
}
void read(const json& j, Color& v) {
  // Three numbers mean an opaque colour; other lengths go to the four-number read, which rejects
  // all but four.
  if (j.is_array() && j.size() == 3) {
    floats(j, &v.r, 3, "[r, g, b] or [r, g, b, a]");
    v.a = 1;
    return;
  }
  floats(j, &v.r, 4, "[r, g, b] or [r, g, b, a]");
}
void read(const json& j, Rect& v) { floats(j, &v.x, 4, "[x, y, width, height]"); }
void read(const json& j, Texture& v) {
  // Null gives the empty handle and returns before the recorder is told of a name.
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
  assets::AssetUseRecorder::texture(v.name);
}
void read(const json& j, AudioClip& v) {
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
  assets::AssetUseRecorder::sound(v.name);
}
void read(const json& j, Material& v) {
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
}
size_t arraySize(const json& j) {
  if (!j.is_array()) throw FieldError("expected an array, got " + describe(j));
  return j.size();
}
// at() checks the index and throws the JSON library's own exception, not FieldError, so callers
// stay below arraySize.
const json& arrayAt(const json& j, size_t i) { return j.at(i); }
bool isNull(const json& j) { return j.is_null(); }

}  // namespace fieldio
}  // namespace engine
