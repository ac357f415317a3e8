// The generator functions behind the mesh table (mesh_table.h). Sizes are in metres; aircraft and
// projectiles are centred on their origin with the nose along +Z; ground objects (tank, turret,
// tree, rock, crate, wreck) stand on their origin; primitives match the usual engine primitives
// (unit cube and sphere, cylinder 1 wide and 2 tall along Y, plane 10 x 10 facing +Y); the runway
// is a unit box that scenes scale to the strip, as they would a cube.
#pragma once

#include "mesh_builder.h"

namespace assetgen::meshes {

MeshData JetFalcon();   // single fin, trapezoid wings, ventral intake (light grey)
MeshData JetViper();    // wide body, twin canted fins, big wings (dark green-grey)
MeshData JetRaptor();   // delta wing with canards, no tailplane (sand)
MeshData EnemyJet();    // slim round body, nose intake, small delta and tailplane (red-brown)

MeshData Tank();
MeshData Turret();      // base and gun head together
MeshData TurretBase();  // the parts separately, for rigs that turn the head
MeshData TurretGun();
MeshData Runway();      // a unit box like the cube, markings in vertex colours on its top
MeshData Wreck();
MeshData Crate();
MeshData Tree();
MeshData Rock();

MeshData Bullet();   // tracer, glows when drawn emissive
MeshData Missile();
MeshData Shell();
MeshData Cube();
MeshData Sphere();
MeshData Cylinder();
MeshData Plane();

}  // namespace assetgen::meshes
