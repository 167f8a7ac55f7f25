// Triangle meshes built by code: positions, normals, vertex colours and
// texture coordinates, indexed. Meshes are shared between renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Types.h"

namespace engine {

struct Vertex {
    Vec3 position{0.0f};  // (m) in the mesh's own space
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Color color{1, 1, 1, 1};  // multiplied with the material colour
    Vec2 uv{0.0f};
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
    std::uint32_t version = 0;           // bumped when the data changes, so the renderer re-uploads
    // A large mesh that nothing but the renderer reads (a terrain's, whose
    // physics reads the height field) may be let go of once the renderer
    // holds its own copy: with this set, drawing it empties the vertices and
    // indices and sets `released`. Nothing changes where nothing draws.
    bool releaseAfterUpload = false;
    bool released = false;

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends another mesh's triangles, moved by the transform.
    void append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
    // Normals from the faces (flat if the vertices are not shared).
    void recalculateNormals();
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
