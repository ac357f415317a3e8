// Linked shader programs kept on disk between runs, in the driver's own binary form. A start that
// finds them never runs the GLSL compiler: under software GL the compiler's first start is the
// largest single cost of building the shaders, in memory (about 7 MB that stays) and in time.
// Contexts without program binaries (WebGL, drivers with no binary format) compile as before.
#pragma once

#include "engine/gfx/gl_api.h"

#include <string>

namespace engine::window::program_cache {


/// The key a program is kept under: the sources as compiled and the driver that linked them.
std::string Key(const char* const* vertexParts, int vertexCount, const char* const* fragmentParts, int fragmentCount);

// `dir` is where the programs are kept, created when first written; empty keeps none. The window
// run that owns the GL context hands it to the renderer and the GUI painter, which pass it here.

/// A program linked from `key` in an earlier run, or 0 when none is kept, the file does not match
/// `key`, or the driver refuses the binary (another driver or version): then compile as usual.
GLuint Load(const std::string& dir, const std::string& key);

/// Keeps a linked program for the next run. Failures cost only the next run's compile.
void Store(const std::string& dir, const std::string& key, GLuint program);

/// Whether Load and Store can work in the current context.
bool Available(const std::string& dir);

}  // namespace engine::window::program_cache
