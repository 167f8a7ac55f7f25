// The 45 wheel disks and 9 tyres: their designs, meshes, templates
// ("Wheels/Prefabs/Disk_0" ... "Disk_44", "Tyre_0" ... "Tyre_8") and icons
// ("Wheels/Sprites/Disk0" ..., "Tyre0" ...).
//
// Every part is modelled at one size, the wheel axle along x and the outer
// face towards +x: the tyre's outer radius is kTyreRadius, the disk's rim
// sits inside the tyre's bead. The vehicle scales the wheel around them.
// A disk template is one object "Disk_n" with a MeshRenderer painted by the
// garage (material colour times white vertices; hub details darker); a tyre
// template is one object "Tyre_n" with its own rubber renderer.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace content {

inline constexpr float kTyreRadius = 0.33f;   // (m) outer radius of every tyre at scale 1
inline constexpr float kTyreHalfWidth = 0.1f;  // (m) half the tread width at scale 1

// How a disk's spokes run.
enum class SpokeStyle { Straight, Curved, Split, Forked, Turbine };

struct DiskDesign {
    int spokes;           // spokes (vanes for Turbine)
    SpokeStyle style;
    float hubHalfWidth;   // (m) at the hub end
    float rimHalfWidth;   // (m) at the rim end
    float twist;          // (rad) turn of the rim end against the hub end
};

// Disk n in [0, 44]: five styles times nine spoke counts, each pair once.
DiskDesign diskDesign(int n);

// Tyre n in [0, 8]: the depth of the tread (m) at lateral position t in
// [-1, 1] across the tread and angle a (rad) around the axle.
float tyreTreadDepth(int n, float t, float a);
bool tyreHasWhitewall(int n);

// The shared meshes (built once).
const engine::MeshRef& diskMesh(int n);
const engine::MeshRef& tyreMesh(int n);
// Drawn icons (64 x 64), used by the sprite registry.
engine::SpriteRef drawDiskIcon(int n);
engine::SpriteRef drawTyreIcon(int n);

// Registers the 54 templates and 54 icons.
void registerWheelParts();

}  // namespace content
