/*
 * Measures, joins and relights triangle meshes in place. append() and recalculateNormals() raise
 * the version once their data is complete, which is what makes the renderer upload it again.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace engine {

Vec3 Mesh::boundsMin() const {
    // Without this an empty mesh would return the huge starting value as its corner.
    if (vertices.empty()) return Vec3(0.0f);
    Vec3 m(std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3(0.0f);
    Vec3 m(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) m = glm::max(m, v.position);
    return m;
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : other.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    // Indices shift past the vertices already here: with 4 present, 0 becomes 4.
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    ++version;
}

void Mesh::recalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3(0.0f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Left at its raw length, twice the triangle's area, so larger faces weigh more at shared
        // vertices.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        const float len = glm::length(v.normal);
        // Vertices in no triangle, or only in flat ones, point up instead of dividing by zero.
        v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
    }
    ++version;
}

}  // namespace engine
