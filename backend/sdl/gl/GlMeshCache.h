// Meshes on the GPU: one vertex array per engine mesh, uploaded the first
// time it is drawn and again when its version (or size) changes. Entries
// whose mesh is gone are dropped by sweep().
//
// A large, wide mesh (a terrain) is cut into square chunks of about
// kChunkTriangles triangles on upload: its indices are stored chunk by chunk,
// each chunk with its own bounds, so that the passes draw only the chunks
// their view (or the shadow map) can see. A ground surface (a terrain, the
// roads: every face turned up) also gets two simplified forms of each chunk
// for the distance (vertices inside the chunk gathered into coarser cells
// over x and z; those on its borders kept, so neighbouring levels meet without
// cracks). Any other large mesh (a world's trees or houses merged into one)
// keeps its full form at every distance: gathered over the ground, a trunk or
// a wall would fold away under its crown or its roof.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/sdl/gl/GlCommon.h"
#include "platform/render/Mesh.h"

namespace backend::gl {

// Levels of detail of a chunk: 0 in full, then simplified about 4 and 16 times.
inline constexpr int kLevels = 3;

// A run of a mesh's indices with the bounds of its triangles (in the mesh's own space).
struct MeshChunk {
    GLsizei firstIndex = 0;  // level 0, as drawn into the shadow map
    GLsizei indexCount = 0;
    GLsizei lodFirst[kLevels] = {};
    GLsizei lodCount[kLevels] = {};
    engine::Vec3 boundsMin{0.0f};
    engine::Vec3 boundsMax{0.0f};
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    engine::Vec3 boundsMin{0.0f};  // in the mesh's own space
    engine::Vec3 boundsMax{0.0f};
    std::vector<MeshChunk> chunks;  // empty: drawn whole
    GLsizei indexSize() const { return indexType == GL_UNSIGNED_SHORT ? 2 : 4; }
};

// Whether every face of the mesh turns up (+y), as a height field's do: the
// shape the distance simplification is made for. Faces of no area are not counted.
bool isGroundSurface(const engine::Mesh& mesh);

class MeshCache {
public:
    static constexpr size_t kChunkTriangles = 1024;
    static constexpr size_t kChunkedFrom = 8192;  // triangles; smaller meshes are drawn whole
    static constexpr float kChunkedWidth = 40.0f;  // (m) across, at least
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded form of the mesh, or nullptr for a mesh with no triangles.
    const GpuMesh* get(const engine::MeshRef& mesh);
    // Frees the entries of meshes that no longer exist.
    void sweep();
    void clear();
    size_t size() const { return m_entries.size(); }
    // Uploads since creation (tests and figures: steady frames upload nothing).
    std::uint64_t uploadCount() const { return m_uploads; }

private:
    struct Entry {
        std::weak_ptr<engine::Mesh> owner;
        std::uint32_t version = 0;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        GpuMesh gpu;
    };
    void upload(engine::Mesh& mesh, Entry& e);
    void addSimplifiedChunks(const engine::Mesh& mesh, GpuMesh& g);
    void dropLargeScratch();
    static void release(GpuMesh& g);
    // Scratch kept from one upload to the next up to this size each; a
    // terrain's would otherwise stay allocated (several MB) for nothing.
    static constexpr size_t kKeptScratchBytes = 256 * 1024;

    std::unordered_map<const engine::Mesh*, Entry> m_entries;
    // Reused from upload to upload while small (see kKeptScratchBytes).
    std::vector<std::uint8_t> m_staging;  // the interleaved vertices
    std::vector<std::uint32_t> m_order;   // triangles in upload order
    std::vector<int> m_cells;
    std::vector<std::uint32_t> m_indices;  // what goes into the index buffer
    std::vector<int> m_vertexChunk;
    std::vector<std::uint8_t> m_border;
    std::uint64_t m_uploads = 0;
};

}  // namespace backend::gl
