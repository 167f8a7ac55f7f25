/*
 * Places a solid hump on a road as a scene object, tilts it to the road's gradient, and adds named
 * marker objects at its crest and at the start of its run-up; all positions are distances along
 * the same road.
 */
#include "content/worlds/JumpHump.h"

#include "content/Layers.h"
#include "content/worlds/TrailMeshes.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

SceneObject& jumpHump(WorldBuilder& w, const Road& road, float at, const HumpShape& shape, const std::string& where,
                      float runUp) {
    const float length = shape.rise + shape.top + shape.fall;
    const RoadPoint foot = Landscape::along(road, at);
    const RoadPoint end = Landscape::along(road, at + length);
    // The three lengths must not sum to zero, since this divides by them.
    const float grade = (end.position.y - foot.position.y) / length;  // rise per metre of the road under it
    SceneObject& hump = w.object("Ramp", foot.position - Vec3(0.0f, 0.05f, 0.0f), foot.heading);
    hump.setLayer(kLayerGround);
    engine::MeshRef mesh = humpMesh(road.width + 0.6f, shape.rise, shape.top, shape.fall, shape.height, 0.8f,
                                    shape.slope, shape.crown, "Hump" + where);
    // Shears the mesh to follow the gradient: a road climbing 1.5 m over a 30 m hump gives 0.05,
    // so a vertex at z = 20 rises 1 m. A linear shear keeps a convex shape convex, as the collider
    // needs.
    for (engine::Vertex& v : mesh->vertices) v.position.y += grade * v.position.z;
    auto& collider = hump.addComponent<engine::MeshCollider>();
    collider.mesh = mesh;
    collider.convex = true;
    auto& r = hump.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    // Made on the first call, then shared by later humps.
    static const engine::MaterialRef kMaterial = engine::makeMaterial("Hump", engine::Color::rgba8(255, 255, 255));
    r.setSharedMaterial(kMaterial);
    const RoadPoint crest = Landscape::along(road, at + shape.rise + shape.top * 0.5f);
    w.object("JumpCrest_" + where, crest.position + Vec3(0.0f, shape.height, 0.0f), crest.heading);
    const RoadPoint start = Landscape::along(road, at - runUp);
    w.object("JumpRunUp_" + where, start.position, start.heading);
    w.keepClear({crest.position.x, crest.position.z}, 30.0f);
    return hump;
}

}  // namespace content::worlds
