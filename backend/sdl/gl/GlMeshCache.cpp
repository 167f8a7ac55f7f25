/*
 * Turns engine meshes into GL vertex arrays and keeps them in a map keyed by mesh address. A
 * request goes through get(), which hands back the stored copy or runs upload() when the mesh is
 * new, changed in version or size, or sits at the address of one that is gone. upload() packs the
 * vertices, orders the triangles (by chunk for large, wide meshes), appends simplified forms for
 * ground surfaces and fills the buffers. The scratch vectors are shared by those steps, so their
 * order matters: m_order is settled before m_indices is written, and the simplified indices go
 * after all the full ones.
 */
#include "backend/sdl/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace backend::gl {

namespace {

// The interleaved vertex the scene shaders read: position, normal, colour (4 bytes), uv.
struct PackedVertex {
    // The field order and sizes must agree with the attribute pointers set at the end of upload().
    float position[3];
    float normal[3];
    std::uint32_t color;
    float uv[2];
};
// 12 + 12 + 4 + 8 bytes: no padding, so the array of these can go to the driver as raw bytes.
static_assert(sizeof(PackedVertex) == 36);

}  // namespace

// Stops at the first face that does not turn up. A mesh with no countable face passes as ground.
bool isGroundSurface(const engine::Mesh& mesh) {
    const size_t vertexCount = mesh.vertices.size();
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const std::uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;  // not drawn
        const engine::Vec3& pa = mesh.vertices[a].position;
        const engine::Vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
        // Counter-clockwise from outside: the face's normal; a sliver of no area faces nowhere.
        const float area = glm::length(n);
        // The cross product's length is twice the triangle's area. Written as a negated test so
        // that NaN is skipped too.
        if (!(area > 1e-9f)) continue;
        // Compares the slope, not the size: n.y / area is the upward part of the unit normal. A
        // vertical wall gives 0 and fails; a steep slope with 0.01 still passes.
        if (!(n.y > 1e-4f * area)) return false;
    }
    return true;
}

// Deletes GL objects, so the GL context must still be current here.
MeshCache::~MeshCache() { clear(); }

// Resetting to an empty GpuMesh zeroes the names, so a second release does nothing and a later
// upload would make new ones.
void MeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

void MeshCache::clear() {
    for (auto& [key, e] : m_entries) release(e.gpu);
    m_entries.clear();
}

// Pointers that get() returned for the dropped entries are invalid afterwards.
void MeshCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects m_indices to hold every chunk at full detail and nothing else yet. Reads those ranges
// and appends the simplified triangles behind them, reusing the mesh's own vertices, so that only
// indices are added.
void MeshCache::addSimplifiedChunks(const engine::Mesh& mesh, GpuMesh& g) {
    // Vertices used by more than one chunk lie on chunk borders: they are kept
    // at every level, so that neighbours of different levels meet without cracks.
    const size_t vertexCount = mesh.vertices.size();
    // -1 marks a vertex no chunk has used yet; otherwise this is the first chunk that used it, and
    // a second, different one makes it a border vertex.
    m_vertexChunk.assign(vertexCount, -1);
    m_border.assign(vertexCount, 0);
    double edgeSum = 0.0;
    size_t edges = 0;
    for (size_t ci = 0; ci < g.chunks.size(); ++ci) {
        const MeshChunk& c = g.chunks[ci];
        for (GLsizei k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            const std::uint32_t v = m_indices[static_cast<size_t>(k)];
            if (m_vertexChunk[v] == -1) {
                m_vertexChunk[v] = static_cast<int>(ci);
            } else if (m_vertexChunk[v] != static_cast<int>(ci)) {
                m_border[v] = 1;
            }
            // Chunks start at multiples of 3, so k % 3 == 0 is a triangle's first corner. One edge
            // per triangle, measured flat over x and z, for up to 4096 triangles gives the typical
            // spacing.
            if (k % 3 == 0 && edges < 4096) {
                const engine::Vec3 e = mesh.vertices[m_indices[static_cast<size_t>(k) + 1]].position - mesh.vertices[v].position;
                edgeSum += std::sqrt(e.x * e.x + e.z * e.z);
                ++edges;
            }
        }
    }
    const float edge = edges ? static_cast<float>(edgeSum / static_cast<double>(edges)) : 1.0f;
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, float>> representative;
    // Both levels are built from the full-detail triangles, not one from the other. With a mean
    // edge of 2 m the cells are 4.04 m wide at level 1 and 8.08 m at level 2.
    for (int level = 1; level < kLevels; ++level) {
        // Interior vertices of a chunk gather in square cells of this size; the one
        // nearest a cell's middle stands for all of them.
        const float cell = edge * static_cast<float>(1 << level) * 1.01f;
        auto cellKey = [cell](const engine::Vec3& p) {
            // The offset keeps both cell numbers from going negative down to cell -1048576, so
            // that z stays in the lower 32 bits and does not disturb x in the upper ones.
            const auto x = static_cast<std::int64_t>(std::floor(p.x / cell)) + (1 << 20);
            const auto z = static_cast<std::int64_t>(std::floor(p.z / cell)) + (1 << 20);
            return static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint64_t>(z);
        };
        for (MeshChunk& c : g.chunks) {
            // Representatives are chosen per chunk: a cell that straddles two chunks gets one in
            // each, and no triangle reaches for a vertex inside another chunk.
            representative.clear();
            for (GLsizei k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
                const std::uint32_t v = m_indices[static_cast<size_t>(k)];
                if (m_border[v]) continue;
                const engine::Vec3& p = mesh.vertices[v].position;
                // Offset from the vertex to its cell's middle. With cells of 4.04 m, x = 5 lies in
                // cell 1, whose middle is 6.06, so cx is 1.06.
                const float cx = (std::floor(p.x / cell) + 0.5f) * cell - p.x;
                const float cz = (std::floor(p.z / cell) + 0.5f) * cell - p.z;
                const float d = cx * cx + cz * cz;
                auto [it, fresh] = representative.try_emplace(cellKey(p), v, d);
                // On equal distances the vertex met first stays, so the result depends only on the
                // index order.
                if (!fresh && d < it->second.second) it->second = {v, d};
            }
            // at() finds an entry for every interior vertex, because the loop above has just
            // visited the same range of indices.
            auto remap = [&](std::uint32_t v) {
                return m_border[v] ? v : representative.at(cellKey(mesh.vertices[v].position)).first;
            };
            c.lodFirst[level] = static_cast<GLsizei>(m_indices.size());
            for (GLsizei k = c.firstIndex; k < c.firstIndex + c.indexCount; k += 3) {
                // Points into m_indices, which the insert below may reallocate: t must not be used
                // after it, and is fetched anew for each triangle.
                const std::uint32_t* t = &m_indices[static_cast<size_t>(k)];
                const std::uint32_t a = remap(t[0]), b = remap(t[1]), d = remap(t[2]);
                // Two corners gathered into the same vertex leave no area to draw.
                if (a == b || b == d || a == d) continue;
                // A triangle that the gathering turned over would show its back: left out.
                const engine::Vec3 before = glm::cross(mesh.vertices[t[1]].position - mesh.vertices[t[0]].position,
                                                       mesh.vertices[t[2]].position - mesh.vertices[t[0]].position);
                const engine::Vec3 after = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                                      mesh.vertices[d].position - mesh.vertices[a].position);
                // Zero counts as turned over, which also drops triangles whose three new corners
                // fall on one line.
                if (glm::dot(before, after) <= 0.0f) continue;
                m_indices.insert(m_indices.end(), {a, b, d});
            }
            // May be 0 when every triangle of the chunk collapsed.
            c.lodCount[level] = static_cast<GLsizei>(m_indices.size()) - c.lodFirst[level];
        }
    }
}

// The pointer leads into the map's entry. It survives other meshes being added, but not sweep() or
// clear() dropping the entry.
const GpuMesh* MeshCache::get(const engine::MeshRef& mesh) {
    if (!mesh) return nullptr;
    // Has to come before the size test below: a released mesh has empty vectors and would be taken
    // for one with nothing to draw.
    if (mesh->released) {
        // Its data went after the upload: the copy here is all there is.
        const auto it = m_entries.find(mesh.get());
        if (it == m_entries.end() || it->second.owner.expired() || it->second.version != mesh->version) return nullptr;
        return it->second.gpu.indexCount > 0 ? &it->second.gpu : nullptr;
    }
    if (mesh->indices.size() < 3 || mesh->vertices.empty()) return nullptr;
    auto [it, inserted] = m_entries.try_emplace(mesh.get());
    Entry& e = it->second;
    // A live mesh at the address of a freed one: the old entry's owner has expired.
    if (inserted || e.owner.expired() || e.version != mesh->version || e.vertexCount != mesh->vertices.size() ||
        e.indexCount != mesh->indices.size()) {
        // An entry that is reused keeps its GL names, and upload() fills the same buffers again.
        e.owner = mesh;
        upload(*mesh, e);
    }
    // A count of 0 means every triangle had an index out of range. The entry stays, so the mesh is
    // not uploaded again on each request.
    return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

// Rebuilds the entry from the mesh's current data, and may empty the mesh at the end.
void MeshCache::upload(engine::Mesh& mesh, Entry& e) {
    ++m_uploads;
    // Taken now, since the vectors may be emptied below.
    e.version = mesh.version;
    e.vertexCount = mesh.vertices.size();
    e.indexCount = mesh.indices.size();
    GpuMesh& g = e.gpu;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    m_staging.resize(mesh.vertices.size() * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(m_staging.data());
    for (const engine::Vertex& v : mesh.vertices) {
        *out++ = PackedVertex{{v.position.x, v.position.y, v.position.z},
                              {v.normal.x, v.normal.y, v.normal.z},
                              packColor(v.color),
                              {v.uv.x, v.uv.y}};
    }
    g.boundsMin = mesh.boundsMin();
    g.boundsMax = mesh.boundsMax();

    // Indices that point past the vertices would read out of the buffer: drop those triangles.
    const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
    // Leftover indices that make no whole triangle are ignored: 8 indices give 2 triangles.
    const size_t triangles = mesh.indices.size() / 3;
    // Holds triangle numbers, not vertex indices; triangle t owns mesh indices 3t to 3t + 2.
    m_order.clear();
    for (size_t t = 0; t < triangles; ++t) {
        const std::uint32_t* tri = &mesh.indices[t * 3];
        if (tri[0] < vertexCount && tri[1] < vertexCount && tri[2] < vertexCount) m_order.push_back(static_cast<std::uint32_t>(t));
    }

    // Wide, large meshes: triangles sorted into a grid of chunks over x and z.
    g.chunks.clear();
    const engine::Vec3 extent = g.boundsMax - g.boundsMin;
    if (m_order.size() >= kChunkedFrom && std::max(extent.x, extent.z) >= kChunkedWidth) {
        // Picks a grid with nearly square cells. 100000 triangles over 200 m by 100 m want 97
        // chunks: aspect 2 gives 14 cells along x and 7 along z, each about 14.3 m wide.
        const size_t wanted = std::max<size_t>(1, m_order.size() / kChunkTriangles);
        const float aspect = extent.z > 0.0f ? extent.x / extent.z : 1.0f;
        const int cellsX = std::clamp(static_cast<int>(std::lround(std::sqrt(static_cast<float>(wanted) * aspect))), 1, 64);
        const int cellsZ = std::clamp(static_cast<int>(std::lround(static_cast<float>(wanted) / static_cast<float>(cellsX))), 1, 64);
        auto cellOf = [&](std::uint32_t t) {
            const std::uint32_t* tri = &mesh.indices[static_cast<size_t>(t) * 3];
            const engine::Vec3 c =
                (mesh.vertices[tri[0]].position + mesh.vertices[tri[1]].position + mesh.vertices[tri[2]].position) / 3.0f;
            // A centre on the far edge would come out as cellsX, one too many, hence the clamp.
            // The lower limit on the extent avoids dividing by zero.
            const int cx = std::clamp(static_cast<int>((c.x - g.boundsMin.x) / std::max(extent.x, 1e-6f) * static_cast<float>(cellsX)), 0, cellsX - 1);
            const int cz = std::clamp(static_cast<int>((c.z - g.boundsMin.z) / std::max(extent.z, 1e-6f) * static_cast<float>(cellsZ)), 0, cellsZ - 1);
            return cz * cellsX + cx;
        };
        m_cells.resize(m_order.size());
        for (size_t i = 0; i < m_order.size(); ++i) m_cells[i] = cellOf(m_order[i]);
        // Stable: each chunk keeps its triangles in the mesh's order.
        std::vector<size_t> byCell(m_order.size());
        // Sorts positions rather than the triangles themselves, so m_cells and m_order stay
        // matched and are both read through byCell.
        for (size_t i = 0; i < byCell.size(); ++i) byCell[i] = i;
        std::stable_sort(byCell.begin(), byCell.end(), [&](size_t a, size_t b) { return m_cells[a] < m_cells[b]; });
        std::vector<std::uint32_t> sorted(m_order.size());
        for (size_t i = 0; i < byCell.size(); ++i) sorted[i] = m_order[byCell[i]];
        size_t begin = 0;
        // Each run of equal cell numbers becomes one chunk; cells without triangles make none.
        while (begin < sorted.size()) {
            const int cell = m_cells[byCell[begin]];
            size_t end = begin;
            MeshChunk chunk;
            chunk.firstIndex = static_cast<GLsizei>(begin * 3);
            // Starts inside out, so the first vertex sets both bounds. They cover whole triangles
            // and can therefore reach past the grid cell.
            chunk.boundsMin = engine::Vec3(std::numeric_limits<float>::max());
            chunk.boundsMax = engine::Vec3(-std::numeric_limits<float>::max());
            while (end < sorted.size() && m_cells[byCell[end]] == cell) {
                const std::uint32_t* tri = &mesh.indices[static_cast<size_t>(sorted[end]) * 3];
                for (int k = 0; k < 3; ++k) {
                    chunk.boundsMin = glm::min(chunk.boundsMin, mesh.vertices[tri[k]].position);
                    chunk.boundsMax = glm::max(chunk.boundsMax, mesh.vertices[tri[k]].position);
                }
                ++end;
            }
            chunk.indexCount = static_cast<GLsizei>((end - begin) * 3);
            g.chunks.push_back(chunk);
            begin = end;
        }
        // The chunks' firstIndex values count in this order, so m_order must take it before the
        // indices are written.
        m_order = std::move(sorted);
    }

    // The indices: every chunk at full detail, then (for chunked meshes) every chunk simplified twice.
    m_indices.clear();
    for (std::uint32_t t : m_order) {
        for (int i = 0; i < 3; ++i) m_indices.push_back(mesh.indices[static_cast<size_t>(t) * 3 + static_cast<size_t>(i)]);
    }
    for (MeshChunk& c : g.chunks) {
        c.lodFirst[0] = c.firstIndex;
        c.lodCount[0] = c.indexCount;
    }
    if (!g.chunks.empty()) {
        if (isGroundSurface(mesh)) {
            addSimplifiedChunks(mesh, g);
        } else {
            // Props merged into one mesh (every tree of a world, every house)
            // are cut into chunks for culling only: gathering their vertices
            // over the ground would fold a thin trunk or a wall away and leave
            // the crown or the roof standing in the air.
            for (MeshChunk& c : g.chunks) {
                for (int level = 1; level < kLevels; ++level) {
                    c.lodFirst[level] = c.lodFirst[0];
                    c.lodCount[level] = c.lodCount[0];
                }
            }
        }
    }

    // With 65535 vertices the highest index is 65534, which fits 16 bits. The simplified levels
    // reuse the same vertices, so one index type serves them all.
    const bool small = vertexCount <= 65535;
    std::vector<std::uint8_t> indexBytes(m_indices.size() * (small ? 2 : 4));
    auto* out16 = reinterpret_cast<std::uint16_t*>(indexBytes.data());
    auto* out32 = reinterpret_cast<std::uint32_t*>(indexBytes.data());
    for (size_t k = 0; k < m_indices.size(); ++k) {
        if (small) {
            out16[k] = static_cast<std::uint16_t>(m_indices[k]);
        } else {
            out32[k] = m_indices[k];
        }
    }
    // Counts the full-detail indices only, so drawing the mesh whole stops before the simplified
    // ones behind them.
    g.indexCount = static_cast<GLsizei>(m_order.size() * 3);
    g.indexType = small ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    // GL keeps errors until they are read: older ones are cleared so that the check below speaks
    // for this upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Bound first, because the index buffer binding and the attribute pointers below are recorded
    // in the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_staging.size()), m_staging.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes.size()), indexBytes.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised: the shader reads each colour byte as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
    const bool stored = glGetError() == GL_NO_ERROR;
    // Unbound so that a later index buffer binding does not change this vertex array.
    glBindVertexArray(0);
    // The driver has its own copy now; a mesh to be let go of keeps its data
    // if the driver reported an error (out of memory) storing it.
    dropLargeScratch();
    if (mesh.releaseAfterUpload && stored) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<engine::Vertex>().swap(mesh.vertices);
        std::vector<std::uint32_t>().swap(mesh.indices);
        // From now on get() serves the stored copy, and only while the version stays the same.
        mesh.released = true;
    }
}

namespace {
// Judges by capacity, not size, since capacity is what stays allocated.
template <typename T>
void dropIfLarger(std::vector<T>& v, size_t bytes) {
    if (v.capacity() * sizeof(T) > bytes) std::vector<T>().swap(v);
}
}  // namespace

// Empties what it drops, so it may run only once the driver has copied the vertices and m_order's
// size has been read.
void MeshCache::dropLargeScratch() {
    dropIfLarger(m_staging, kKeptScratchBytes);
    dropIfLarger(m_order, kKeptScratchBytes);
    dropIfLarger(m_cells, kKeptScratchBytes);
    dropIfLarger(m_indices, kKeptScratchBytes);
    dropIfLarger(m_vertexChunk, kKeptScratchBytes);
    dropIfLarger(m_border, kKeptScratchBytes);
}

}  // namespace backend::gl
