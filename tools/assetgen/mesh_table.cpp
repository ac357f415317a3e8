/*
 * Pairs mesh names with pointers to their generators, so building the table creates no geometry.
 */
#include "mesh_table.h"

#include "meshes.h"

namespace assetgen {

// The table is built on the first call and kept until the program ends, so the returned reference
// stays usable; the names view string literals, which live as long.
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

}  // namespace assetgen
