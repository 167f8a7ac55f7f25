/*
 * Makes a renderer's own material on demand, a default one without a shared material.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!m_own) m_own = std::make_unique<Material>(m_shared ? *m_shared : Material{});
    return *m_own;
}

}  // namespace engine
