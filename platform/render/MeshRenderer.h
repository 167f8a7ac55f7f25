// Draws a mesh with materials at its object's pose. One material per
// sub-mesh is not needed by the game: a renderer has one mesh and one or more
// materials, and the first is the one a script paints.
#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRef mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The renderer's own material, copied from the shared one on first use.
    Material& material();
    const MaterialRef& sharedMaterial() const { return m_shared; }
    void setSharedMaterial(MaterialRef m) {
        m_shared = std::move(m);
        m_own.reset();
    }
    // The material drawn: the own copy if one was made, else the shared one.
    const Material* drawnMaterial() const { return m_own ? m_own.get() : m_shared.get(); }

    // Whether some camera saw it in the last drawn frame (the window back end
    // sets it; headless every shown renderer counts as seen).
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }

private:
    MaterialRef m_shared;
    std::unique_ptr<Material> m_own;
    bool m_visible = true;
};

}  // namespace engine
