// Writing models: the asset generator's files and meshes made at run time (a terrain turned into a
// model) go through the same encoder, so every .glb the game writes reads back the same way.
#include <algorithm>
#include <sstream>

#include "engine/assets/ModelFile.h"
#include "engine/assets/tinygltf_config.h"

namespace engine::assets {

namespace {

template <class T>
void Append(std::vector<unsigned char>& buf, const T* data, size_t count) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  buf.insert(buf.end(), p, p + count * sizeof(T));
}

int AddView(tinygltf::Model& m, size_t offset, size_t length, int target) {
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = offset;
  v.byteLength = length;
  v.target = target;
  m.bufferViews.push_back(v);
  return static_cast<int>(m.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size() - 1);
}

}  // namespace

std::vector<uint8_t> EncodeGlb(const MeshArrays& mesh, const std::string& generator) {
  // glTF is right-handed with the front along +Z; the game's world is left-handed with +X right.
  // Negating x turns one into the other (exactly: only the sign bit changes) and turns the game's
  // clockwise front faces into glTF's counter-clockwise ones, so other tools show the models right.
  const size_t n = mesh.VertexCount();
  std::vector<float> pos, nrm;
  pos.reserve(n * 3);
  nrm.reserve(n * 3);
  std::vector<double> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  for (size_t i = 0; i < n; ++i) {
    const float p[3] = {-mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], static_cast<double>(p[k]));
      hi[k] = std::max(hi[k], static_cast<double>(p[k]));
    }
    pos.insert(pos.end(), p, p + 3);
    nrm.insert(nrm.end(), {-mesh.normals[i * 3], mesh.normals[i * 3 + 1], mesh.normals[i * 3 + 2]});
  }

  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = generator;
  tinygltf::Buffer buffer;
  std::vector<unsigned char>& bytes = buffer.data;
  const size_t posAt = bytes.size();
  Append(bytes, pos.data(), pos.size());
  const size_t nrmAt = bytes.size();
  Append(bytes, nrm.data(), nrm.size());
  const size_t colAt = bytes.size();
  Append(bytes, mesh.colors.data(), mesh.colors.size());
  const size_t idxAt = bytes.size();
  Append(bytes, mesh.indices.data(), mesh.indices.size());
  m.buffers.push_back(std::move(buffer));

  const int posView = AddView(m, posAt, nrmAt - posAt, TINYGLTF_TARGET_ARRAY_BUFFER);
  const int nrmView = AddView(m, nrmAt, colAt - nrmAt, TINYGLTF_TARGET_ARRAY_BUFFER);
  const int colView = AddView(m, colAt, idxAt - colAt, TINYGLTF_TARGET_ARRAY_BUFFER);
  const int idxView = AddView(m, idxAt, mesh.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  const int posAcc = AddAccessor(m, posView, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  m.accessors[posAcc].minValues = lo;
  m.accessors[posAcc].maxValues = hi;
  const int nrmAcc = AddAccessor(m, nrmView, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  const int colAcc = AddAccessor(m, colView, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n);
  const int idxAcc = AddAccessor(m, idxView, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, mesh.indices.size());

  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.indices = idxAcc;
  prim.attributes["POSITION"] = posAcc;
  prim.attributes["NORMAL"] = nrmAcc;
  prim.attributes["COLOR_0"] = colAcc;
  tinygltf::Mesh gm;
  gm.primitives.push_back(prim);
  m.meshes.push_back(gm);
  tinygltf::Node node;
  node.mesh = 0;
  m.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  writer.WriteGltfSceneToStream(&m, out, false, true);
  const std::string s = out.str();
  return {s.begin(), s.end()};
}

}  // namespace engine::assets
