/*
 * Start converts the terrain once, puts the result on a new object and keeps a status text. Export
 * later fetches the mesh from that object, encodes it and writes it to the path built by
 * exportPath. The status text is the label's first content and also the reason given when there is
 * nothing to export.
 */
#include "extras/TerrainToMesh.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/ModelFile.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiWidgets.h"
#include "engine/visual/StaticMesh.h"
#include "engine/visual/TerrainMeshing.h"

namespace extras {

void TerrainToMesh::Reflect(engine::Fields<TerrainToMesh>& f) {
  f.Field("Source", &TerrainToMesh::Source);
  f.Field("Offset", &TerrainToMesh::Offset);
  f.Field("MaxSamples", &TerrainToMesh::MaxSamples);
  f.Field("ExportName", &TerrainToMesh::ExportName);
  f.Field("Label", &TerrainToMesh::Label);
  f.Method("Export", &TerrainToMesh::Export);
}

namespace {
// Scene data names the file, never a path: anything else in the name falls back to the default.
bool PlainName(const std::string& s) {
  // The length limit and the character test below both lead to the default name. A dot fails too,
  // so "hills.glb" is written as terrain.glb, while "hills-2" gives hills-2.glb.
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}
}  // namespace

void TerrainToMesh::Start() {
  engine::GameObject& src = Source ? *Source : gameObject();
  auto* terrain = src.GetComponent<engine::Terrain>();
  if (!terrain) {
    status_ = "no terrain on '" + src.name + "'";
    engine::World::require().log.write("TERRAINMESH: " + status_);
  } else {
    // The heights have to be in place before the conversion samples the terrain.
    terrain->ensureHeights();
    auto mesh = std::make_shared<engine::assets::MeshArrays>(engine::TerrainToMesh(*terrain, MaxSamples));
    engine::GameObject* g = engine::World::require().CreateObject(src.name + " mesh");
    g->transform().setPosition(src.transform().position() + Offset);
    auto* s = g->AddComponent<engine::StaticMesh>();
    s->source = "terrain '" + src.name + "'";
    status_ = "Terrain as a mesh: " + std::to_string(mesh->VertexCount()) + " vertices, " +
              std::to_string(mesh->indices.size() / 3) + " triangles   [X] export .glb";
    // The move empties the local pointer, so it has to follow the vertex and triangle counts read
    // for the status text.
    s->mesh = std::move(mesh);
    // Set only on this branch; without a terrain it stays unset and Export reports the status text
    // instead.
    mesh_ = g;
  }
  if (Label) Label->text = status_;
}

void TerrainToMesh::Update() {
  if (engine::Input::GetKeyDown("X")) Export();
}

std::string TerrainToMesh::exportPath() const {
  engine::PrefsStore& prefs = engine::World::require().prefs();
  // An empty path tells Export that this run keeps no data folder.
  if (!prefs.persistent()) return {};
  return (std::filesystem::path(prefs.dataDir()) / "exports" / ((PlainName(ExportName) ? ExportName : "terrain") + ".glb")).string();
}

bool TerrainToMesh::Export() {
  engine::World& world = engine::World::require();
  auto* s = mesh_ ? mesh_->GetComponent<engine::StaticMesh>() : nullptr;
  const std::string path = exportPath();
  std::string outcome;
  bool ok = false;
  if (!s || !s->mesh) {
    outcome = "nothing to export: " + status_;
  } else if (path.empty()) {
    outcome = "no data folder to export into (run with --data-dir)";
  } else {
    std::error_code ec;
    // With the error code overload a failed folder creation does not throw; it shows up as a file
    // that cannot be opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::vector<uint8_t> bytes = engine::assets::EncodeGlb(*s->mesh, "corvane");
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error, such as a full disk, is already in the
    // stream state when it is tested.
    f.close();
    ok = static_cast<bool>(f);
    outcome = ok ? "exported " + path : "cannot write " + path;
  }
  world.log.write("TERRAINMESH: " + outcome);
  if (Label) Label->text = ok ? "Exported " + path : "Export failed: " + outcome;
  return ok;
}

CORVANE_COMPONENT(TerrainToMesh)

}  // namespace extras
