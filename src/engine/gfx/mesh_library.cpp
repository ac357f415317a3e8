#include "engine/gfx/mesh_library.h"

#include <map>
#include <memory>

#include "engine/gfx/meshes.h"

namespace engine::window {

const std::vector<MeshEntry>& MeshTable() {
  static const std::vector<MeshEntry> table = {
      {"jet_falcon", meshes::JetFalcon}, {"jet_viper", meshes::JetViper},   {"jet_raptor", meshes::JetRaptor},
      {"enemy_jet", meshes::EnemyJet},   {"tank", meshes::Tank},            {"turret", meshes::Turret},
      {"turret_base", meshes::TurretBase}, {"turret_gun", meshes::TurretGun}, {"bullet", meshes::Bullet},
      {"missile", meshes::Missile},      {"shell", meshes::Shell},          {"cube", meshes::Cube},
      {"sphere", meshes::Sphere},        {"cylinder", meshes::Cylinder},    {"plane", meshes::Plane},
      {"runway", meshes::Runway},        {"wreck", meshes::Wreck},          {"crate", meshes::Crate},
      {"tree", meshes::Tree},            {"rock", meshes::Rock},
  };
  return table;
}

const MeshData* FindMesh(std::string_view name) {
  static std::map<std::string, std::unique_ptr<MeshData>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second.get();
  for (const MeshEntry& e : MeshTable())
    if (e.name == name) {
      auto& slot = cache[std::string(name)];
      slot = std::make_unique<MeshData>(e.generate());
      return slot.get();
    }
  return nullptr;
}

}  // namespace engine::window
