#pragma once
// Light: a directional light shining along its transform's forward. The first live one lights
// the scene, together with the render system's sky/ground ambient light.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.96f, 0.90f, 1.0f};  // alpha unused
    float intensity = 1.0f;
    /// 0 = hard terminator, 1 = light wraps halfway round the back (a soft, cartoon look).
    float wrap = 0.35f;
    /// Opaque objects cast soft shadows from this light (over the first `shadowDistance` units
    /// in front of the camera); `shadowStrength` 0 = no darkening, 1 = only ambient in shadow.
    bool shadows = true;
    float shadowStrength = 0.55f;
    float shadowDistance = 40.0f;

    /// Unit direction the light travels in (world).
    glm::vec3 direction() const;

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
