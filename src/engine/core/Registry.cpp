#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Registry& Registry::get() {
  static Registry r;
  return r;
}

bool Registry::insert(std::unique_ptr<ComponentType> t) {
  const ComponentType* raw = t.get();
  byType_[t->type] = raw;
  byName_[t->name] = std::move(t);
  return true;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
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
float number(const json& j, const char* what = "a number") {
  if (!j.is_number()) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
  double d = j.get<double>();
  if (!std::isfinite(d)) throw FieldError(std::string("expected ") + what);
  return static_cast<float>(d);
}
void floats(const json& j, float* out, size_t n, const char* what) {
  if (!j.is_array() || j.size() != n) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
  for (size_t i = 0; i < n; ++i) out[i] = number(j[i], what);
}
}  // namespace

void read(const json& j, bool& v) {
  if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
  v = j.get<bool>();
}
void read(const json& j, int& v) {
  if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
  auto d = j.get<long long>();
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    throw FieldError("expected a 32-bit integer, got " + j.dump());
  v = static_cast<int>(d);
}
void read(const json& j, float& v) { v = number(j); }
void read(const json& j, double& v) { v = number(j); }
void read(const json& j, std::string& v) {
  if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
  v = j.get<std::string>();
}
void read(const json& j, Vector2& v) { floats(j, &v.x, 2, "[x, y]"); }
void read(const json& j, Vector3& v) { floats(j, &v.x, 3, "[x, y, z]"); }
void read(const json& j, Quaternion& v) {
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
  if (j.is_array() && j.size() == 3) {
    floats(j, &v.r, 3, "[r, g, b] or [r, g, b, a]");
    v.a = 1;
    return;
  }
  floats(j, &v.r, 4, "[r, g, b] or [r, g, b, a]");
}
void read(const json& j, Rect& v) { floats(j, &v.x, 4, "[x, y, width, height]"); }
void read(const json& j, Texture& v) {
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
}
void read(const json& j, AudioClip& v) {
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
}
void read(const json& j, Material& v) {
  if (j.is_null()) { v = {}; return; }
  read(j, v.name);
}
size_t arraySize(const json& j) {
  if (!j.is_array()) throw FieldError("expected an array, got " + j.dump());
  return j.size();
}
const json& arrayAt(const json& j, size_t i) { return j.at(i); }
bool isNull(const json& j) { return j.is_null(); }

}  // namespace fieldio
}  // namespace engine
