/*
 * Holds the GLSL text for two families of programs: lit or unlit scene meshes with their depth
 * pass, and flat coloured triangles. The scene vertex source serves both the depth program and the
 * lit ones, which lets the lit pass match stored depths. The scene fragment source is incomplete
 * by itself and becomes a program through SceneFragment, once per light count. Uniform names and
 * attribute locations are a contract with the C++ side, so both must change together.
 */
#include "engine/render/gl/GlShaders.hpp"

#include <string>

namespace engine::glsl {

// invariant guarantees equal positions only if the programs compute them by the same expressions
// from the same inputs, so a change to the position here must reach both passes. vWorld stays in
// world space, where the light positions are.
const std::string_view kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// The depth pass and the lit pass must place each vertex exactly alike.
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Light w components: position.w is the type (0 point, 1 spot, 2 directional), direction.w the
// cosine of the spot's half angle, colour.w the range. Colours come premultiplied by intensity.
// LIGHT_COUNT, defined before this text, fixes the loop's length: Mesa's software renderer runs a
// loop of uniform length to its array's end on every fragment.
const std::string_view kSceneFragment = R"(
const int kMaxLights = LIGHT_COUNT > 0 ? LIGHT_COUNT : 1;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightDirection[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform bool uLit;
uniform bool uTextured;
uniform bool uFlipV;
uniform sampler2D uTexture;
out vec4 fragColor;

float Falloff(float distance, float range) {
    float f = clamp(1.0 - (distance * distance) / (range * range), 0.0, 1.0);
    return f * f;
}

vec3 Lighting(vec3 n) {
    vec3 total = uAmbient;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 toLight;
        float amount = 1.0;
        if (uLightPosition[i].w > 1.5) {
            toLight = -uLightDirection[i].xyz;
        } else {
            vec3 offset = uLightPosition[i].xyz - vWorld;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-4);
            amount = Falloff(distance, uLightColor[i].w);
            if (uLightPosition[i].w > 0.5) {
                float cosAngle = dot(-toLight, uLightDirection[i].xyz);
                float outer = uLightDirection[i].w;
                amount *= smoothstep(outer, mix(outer, 1.0, 0.2), cosAngle);
            }
        }
        total += uLightColor[i].rgb * amount * max(dot(n, toLight), 0.0);
    }
    return total;
}

void main() {
    vec4 base = uColor;
    if (uTextured) base *= texture(uTexture, vec2(vUv.x, uFlipV ? 1.0 - vUv.y : vUv.y));
    // Both faces lit: the house is seen from inside its boxes as well as from outside.
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    // Several bright lights add up past white; the exposure curve keeps the rooms' colours.
    vec3 rgb = uLit ? vec3(1.0) - exp(-base.rgb * Lighting(n)) : base.rgb;
    fragColor = vec4(rgb + uEmission.rgb, base.a);
}
)";

// GLSL wants the version line first, so kSceneFragment carries none and gets its header here. A
// count of 0 still declares arrays of length 1, as GLSL has no empty arrays, but the loop does not
// run and ambient light alone remains. In the text, a light at half its range keeps (1 - 0.25)
// squared, about 0.56, of its strength; a spot with an outer cosine of 0.5 reaches full strength
// at 0.6.
std::string SceneFragment(int lightCount) {
    return "#version 330 core\n#define LIGHT_COUNT " + std::to_string(lightCount) + "\n" +
           std::string(kSceneFragment);
}

// The empty main suffices because GL writes the fragment's depth by itself. No colour output is
// declared, so colour writes must be masked off while this program draws.
const std::string_view kDepthFragment = R"(#version 330 core
void main() {}
)";

// Location 1 is the uv here but the normal in the scene's vertex program, so vertex arrays made
// for one do not fit the other. The uv passes through unflipped; whoever builds the vertices
// decides which way up a texture appears.
const std::string_view kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// uRound fades a quad to a disc (particles).
const std::string_view kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform bool uTextured;
uniform bool uRound;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured) c *= texture(uTexture, vUv);
    if (uRound) c.a *= smoothstep(1.0, 0.7, length(vUv * 2.0 - 1.0));
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace engine::glsl
