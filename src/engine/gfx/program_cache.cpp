/*
 * Keeps each linked GL program in a file of its own, so a later run can hand the driver a binary
 * instead of source. Store and Load both ask Available first, find the file through FileFor, and
 * must agree field by field: magic, layout number, binary format, then key and binary, each behind
 * a 64-bit length. A failed check ends in 0 or a plain return. Under Emscripten the same functions
 * are stubs that keep nothing.
 */
#include "engine/gfx/program_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "engine/assets/AssetSource.h"

namespace engine::window::program_cache {

#ifdef __EMSCRIPTEN__

// WebGL has no program binaries: every program compiles.
bool Available(const std::string&) { return false; }
std::string Key(const char* const*, int, const char* const*, int) { return {}; }
GLuint Load(const std::string&, const std::string&) { return 0; }
void Store(const std::string&, const std::string&, GLuint) {}

#else

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'C', 'V', 'P', 'B'};
// Raise this when the order or width of the fields in Store changes, or Load would misread older
// files.
constexpr uint32_t kLayout = 1;
// Far above any program we link; a larger file is not ours.
constexpr uint64_t kMaxPart = 16u << 20;

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

fs::path FileFor(const std::string& dir, const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Fnv1a(key)));
  return fs::path(dir) / name;
}

// glGetString gives null on an error, and appending null to a std::string is undefined.
const char* GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

template <class T>
bool ReadPod(std::istream& in, T& v) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

bool ReadPart(std::istream& in, std::vector<char>& out) {
  uint64_t n = 0;
  // The length is checked before the resize, so a damaged file cannot ask for a huge buffer:
  // 16777216 bytes pass, one more fails.
  if (!ReadPod(in, n) || n > kMaxPart) return false;
  out.resize(n);
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(n)));
}

}  // namespace

bool Available(const std::string& dir) {
  if (dir.empty()) return false;
  // Program binaries are core from desktop GL 4.1; below that only the extension makes the query
  // that follows valid.
  if (GlIsDesktop() && GlVersion() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

std::string Key(const char* const* vertexParts, int vertexCount, const char* const* fragmentParts, int fragmentCount) {
  std::string key;
  // With the driver's strings in the key, a driver update leads to a different file name and the
  // old binary is not picked up.
  for (GLenum s : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    key += GlString(s);
    key += '\n';
  }
  // A NUL cannot occur in GLSL, so it keeps the two stages' texts apart.
  for (int i = 0; i < vertexCount; ++i) key += vertexParts[i];
  key += '\0';
  for (int i = 0; i < fragmentCount; ++i) key += fragmentParts[i];
  return key;
}

GLuint Load(const std::string& dir, const std::string& key) {
  if (!Available(dir)) return 0;
  const std::optional<std::string> file = engine::assets::ReadWholeFile(FileFor(dir, key));
  if (!file) return 0;
  std::istringstream in(*file);
  char magic[4];
  uint32_t layout = 0, format = 0;
  std::vector<char> storedKey, binary;
  if (!in.read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !ReadPod(in, layout) || layout != kLayout ||
      !ReadPod(in, format) || !ReadPart(in, storedKey) || !ReadPart(in, binary))
    return 0;
  // The name is only a hash: the whole key must match, or two programs could trade binaries.
  if (storedKey.size() != key.size() || std::memcmp(storedKey.data(), key.data(), key.size()) != 0) return 0;
  GLuint p = glCreateProgram();
  glProgramBinary(p, format, binary.data(), static_cast<GLsizei>(binary.size()));
  // A refused binary shows up as a failed link, not as a return value.
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void Store(const std::string& dir, const std::string& key, GLuint program) {
  if (!Available(dir)) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  // The error_code overloads report failures here instead of throwing.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return;
  // Written aside and renamed into place, so a run that stops half-way (or another instance
  // reading at the same time) never sees half a file.
  const fs::path target = FileFor(dir, key);
  fs::path temp = target;
  // The process id keeps two instances from writing the same temporary file, which sits beside the
  // target so the rename stays on one file system.
  temp += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const uint32_t fmt = format;
    const uint64_t keySize = key.size(), binSize = static_cast<uint64_t>(written);
    out.write(kMagic, 4);
    out.write(reinterpret_cast<const char*>(&kLayout), sizeof kLayout);
    out.write(reinterpret_cast<const char*>(&fmt), sizeof fmt);
    out.write(reinterpret_cast<const char*>(&keySize), sizeof keySize);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.write(reinterpret_cast<const char*>(&binSize), sizeof binSize);
    out.write(binary.data(), written);
    // Stream errors stick, so this one test covers all the writes above, and flushing first brings
    // out a full disk before the rename.
    if (!out.flush()) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) fs::remove(temp, ec);
}

#endif

}  // namespace engine::window::program_cache
