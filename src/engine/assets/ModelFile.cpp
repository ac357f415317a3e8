/*
 * Turns the bytes of a .glb file into vertex and index arrays, or throws AssetError naming the
 * file. DecodeGlb lets tinygltf parse the container, accepts a single triangle primitive and looks
 * up its accessors. Floats and Indices copy the data out after checking its range against the
 * buffer. Positions are read before the indices because the vertex count bounds them. Node
 * transforms and materials are not applied.
 */
#include "engine/assets/ModelFile.h"

#include <cstring>

#include "engine/assets/AssetSource.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <fstream>  // the header uses it even without its file system part
#include <tiny_gltf.h>

namespace engine::assets {

namespace {

// Whether `length` bytes from `offset` lie within `size` bytes.
bool Fits(size_t offset, size_t length, size_t size) { return offset <= size && length <= size - offset; }

// The accessor's floats, `width` per element, checked against the buffer it points into.
std::vector<float> Floats(const tinygltf::Model& m, int index, int type, int width, const std::string& file, const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) throw AssetError(file, std::string("glTF mesh without ") + what);
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  // A sparse accessor keeps replacement values outside its buffer view, so the plain copy below
  // would miss them.
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != type || a.sparse.isSparse)
    throw AssetError(file, std::string("glTF ") + what + " must be float vectors of " + std::to_string(width));
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    throw AssetError(file, std::string("glTF ") + what + " without data");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  // In glTF a stride of 0 means tightly packed, which is 12 bytes per element for three floats.
  const size_t stride = v.byteStride ? v.byteStride : sizeof(float) * width;
  // Counts and offsets come from the file: compared so that no product or sum can wrap around.
  if (a.count > v.byteLength || stride > v.byteLength) throw AssetError(file, std::string("damaged glTF: ") + what + " run past their buffer");
  // The last element needs its own bytes but no padding after it: 3 positions at stride 24 need 2
  // * 24 + 12 = 60 bytes, not 72.
  const size_t need = a.count == 0 ? 0 : (a.count - 1) * stride + sizeof(float) * width;
  // The ranges nest: the accessor must fit its view and the view must fit the buffer. Both must
  // hold before base is formed, since the copy loop checks nothing itself.
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size() || !Fits(a.byteOffset, need, v.byteLength) ||
      !Fits(v.byteOffset, v.byteLength, m.buffers[static_cast<size_t>(v.buffer)].data.size()))
    throw AssetError(file, std::string("damaged glTF: ") + what + " run past their buffer");
  const uint8_t* base = m.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
  std::vector<float> out(a.count * width);
  // Copies element by element to drop interleaved data between them; memcpy also copes with
  // offsets that leave the floats unaligned.
  for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * width], base + i * stride, sizeof(float) * width);
  return out;
}

std::vector<uint32_t> Indices(const tinygltf::Model& m, int index, size_t vertices, const std::string& file) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) throw AssetError(file, "glTF mesh without indices");
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  // Bytes per index; 0 marks a component type that is refused below.
  const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                               : 0;
  if (!size || a.type != TINYGLTF_TYPE_SCALAR || a.sparse.isSparse || a.count % 3 != 0 || a.count == 0)
    throw AssetError(file, "glTF indices must be unsigned integers, three per triangle");
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) throw AssetError(file, "glTF indices without data");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size() || a.count > v.byteLength ||
      !Fits(a.byteOffset, a.count * size, v.byteLength) ||
      !Fits(v.byteOffset, v.byteLength, m.buffers[static_cast<size_t>(v.buffer)].data.size()))
    throw AssetError(file, "damaged glTF: indices run past their buffer");
  const uint8_t* base = m.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
  std::vector<uint32_t> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    // Cleared for each index because a 1- or 2-byte copy fills just the low bytes and leaves the
    // rest as they were.
    uint32_t x = 0;
    std::memcpy(&x, base + i * size, static_cast<size_t>(size));  // little-endian, as glTF stores them
    // With 24 vertices, 23 is the last index accepted. Users of the arrays can then look up
    // vertices without a bounds check.
    if (x >= vertices) throw AssetError(file, "damaged glTF: an index past the last vertex");
    out[i] = x;
  }
  return out;
}

}  // namespace

MeshArrays DecodeGlb(const std::vector<uint8_t>& bytes, const std::string& file) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) throw AssetError(file, "not a glTF binary (.glb) file");
  tinygltf::Model m;
  tinygltf::TinyGLTF reader;
  std::string err, warn;
  if (!reader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))) {
    // The parser's message may span several lines, while an AssetError's text is one line, so the
    // first line alone is kept.
    const size_t eol = err.find_first_of("\r\n");
    throw AssetError(file, "damaged glTF: " + (eol == std::string::npos ? err : err.substr(0, eol)));
  }
  if (m.meshes.size() != 1 || m.meshes[0].primitives.size() != 1)
    throw AssetError(file, "a model must hold one mesh of one primitive");
  const tinygltf::Primitive& p = m.meshes[0].primitives[0];
  if (p.mode != TINYGLTF_MODE_TRIANGLES) throw AssetError(file, "a model's mesh must be triangles");
  auto attribute = [&](const char* name) {
    auto it = p.attributes.find(name);
    // A missing attribute becomes -1, which Floats rejects with a message such as "glTF mesh
    // without normals".
    return it == p.attributes.end() ? -1 : it->second;
  };
  MeshArrays out;
  out.positions = Floats(m, attribute("POSITION"), TINYGLTF_TYPE_VEC3, 3, file, "positions");
  out.normals = Floats(m, attribute("NORMAL"), TINYGLTF_TYPE_VEC3, 3, file, "normals");
  out.colors = Floats(m, attribute("COLOR_0"), TINYGLTF_TYPE_VEC4, 4, file, "colours");
  const size_t n = out.VertexCount();
  if (n == 0) throw AssetError(file, "the model has no vertices");
  // The attributes have separate accessors, so their counts can differ. The loop below indexes
  // normals by the position count and relies on this check.
  if (out.normals.size() != n * 3 || out.colors.size() != n * 4)
    throw AssetError(file, "damaged glTF: positions, normals and colours differ in count");
  out.indices = Indices(m, p.indices, n, file);
  // glTF is right-handed with the front along +Z; negating x gives the game's left-handed world
  // (+X right) and its clockwise front faces with the indices as they are.
  for (size_t i = 0; i < n; ++i) {
    // Positions and normals flip together, or the lighting would not match the mirrored shape: (2,
    // 1, 5) becomes (-2, 1, 5).
    out.positions[i * 3] = -out.positions[i * 3];
    out.normals[i * 3] = -out.normals[i * 3];
  }
  return out;
}

}  // namespace engine::assets
