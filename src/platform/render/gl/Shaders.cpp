/*
 * Holds the GLSL bodies for meshes, their shadow depth, the sky, particles and debug lines, as
 * vertex and fragment pairs. What a vertex stage puts out must match its partner's inputs by name
 * and type. Attribute locations are a contract with the vertex layouts, and the two mesh passes
 * use the same ones for the position and the instance matrix. Uniforms are looked up by name, so
 * renaming one here without its caller yields location -1 and a value that is silently never set.
 */
#include "platform/render/gl/Shaders.h"

namespace engine::gl {

// The normal trick by numbers: with a scale of 2 along x, the first column's dot product is 4, so
// a normal x of 1 becomes 0.25 and, after the matrix doubles it, 0.5, which is one over the scale.
// This needs a non-zero scale on each axis and no shear. The normal leaves here with no fixed
// length; the fragment stage normalizes it after interpolation.
const char* const Shaders::sceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Models are rotation times scale, whose inverse transpose is the same matrix with the
    // scale divided out twice: cheaper than inverse() per vertex.
    mat3 linear = mat3(model);
    vec3 inverseScale2 = 1.0 / vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal * inverseScale2);
    vWorldPosition = world.xyz;
    vUv = aUv * uTextureScale + uTextureOffset;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Light direction points away from the light and must have unit length. Toon shading gives 0.72 of
// the light for a facing between 0.06 and 0.42, and all of it from 0.48. The shadow lookup shifts
// the point along its normal against self-shadowing and treats points outside the map as lit.
// Shadows fade out over the uShadowFade distances; full shadow at strength 0.6 leaves 0.4 of the
// direct light. Emission is added before fog, so it fades too: a fog range of 20 to 70 gives half
// fog at distance 45.
const char* const Shaders::sceneFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;

uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform vec3 uRimColor;
uniform float uRimStrength;
uniform float uRimPower;
uniform int uShading; // 0 toon, 1 lit, 2 unlit
uniform int uTransparent;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

uniform int uReceiveShadows;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uNormalBias;
uniform vec2 uShadowTexel;
uniform vec2 uShadowFade;

uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

layout(location = 0) out vec4 fragColor;

float shadowVisibility(vec3 normal) {
    vec4 coords = uShadowMatrix * vec4(vWorldPosition + normal * uNormalBias, 1.0);
    vec3 p = coords.xyz / coords.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    // Five bilinear comparisons: a soft edge a couple of texels wide.
    float lit = texture(uShadowMap, p);
    lit += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(1.0, -1.0) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-1.0, 1.0) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(1.0, 1.0) * uShadowTexel, p.z));
    return lit * 0.2;
}

void main() {
    vec4 albedo = uBaseColor * vColor * texture(uTexture, vUv);
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    vec3 toCamera = uCameraPosition - vWorldPosition;
    float eyeDistance = length(toCamera);
    vec3 view = toCamera / max(eyeDistance, 1e-5);

    vec3 color = albedo.rgb;
    if (uShading != 2) {
        vec3 toLight = -uLightDirection;
        float facing = dot(normal, toLight);
        float visibility = 1.0;
        if (uReceiveShadows == 1) {
            visibility = mix(shadowVisibility(normal), 1.0, smoothstep(uShadowFade.x, uShadowFade.y, eyeDistance));
            visibility = mix(1.0, visibility, uShadowStrength);
        }
        float direct;
        float highlight = 0.0;
        if (uShading == 0) {
            // Two hard-ish bands: the lit side, and a brighter cap where the light falls square on.
            direct = smoothstep(0.0, 0.06, facing) * (0.72 + 0.28 * smoothstep(0.42, 0.48, facing));
        } else {
            direct = max(facing, 0.0);
            highlight = pow(max(dot(normal, normalize(toLight + view)), 0.0), 32.0) * 0.25 * step(0.0, facing);
        }
        direct *= visibility;
        highlight *= visibility;
        float rim = pow(1.0 - clamp(dot(normal, view), 0.0, 1.0), uRimPower) * uRimStrength;
        color = albedo.rgb * (uAmbient + uLightColor * direct) + uLightColor * highlight +
                uRimColor * rim * (0.4 + 0.6 * direct);
    }
    color += uEmissive;
    if (uFog == 1) {
        float fog = clamp((eyeDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(color, uTransparent == 1 ? albedo.a : 1.0);
}
)";

// Builds the same world position as sceneVertex, so shadows line up with their meshes. The result
// here is clip space from -1 to 1, whereas uShadowMatrix in sceneFragment has to end in 0 to 1,
// because that result is used directly as texture coordinates and depth.
const char* const Shaders::shadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Empty because depth is written without the shader's help and the shadow framebuffer has no
// colour output. The stage still has to exist: GLSL ES programs do not link without one.
const char* const Shaders::shadowFragment = R"(
void main() {
}
)";

// Draw three vertices without attributes. Numbers 0, 1 and 2 give the corners (-1, -1), (3, -1)
// and (-1, 3), a triangle whose overhang is cut off at the screen's edges. Its clip depth is 0,
// not the far plane, so keeping the sky behind the scene is up to the depth state and draw order.
const char* const Shaders::skyVertex = R"(
out vec2 vNdc;

void main() {
    // One triangle that covers the screen, from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to world space; the division by w undoes the
// perspective. The exponent below one packs the change of colour near the horizon: at a height of
// 0.1 the blend is already about a quarter of the way. Both halves start from the horizon colour,
// so there is no seam between them.
const char* const Shaders::skyFragment = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - uCameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6)) : mix(uSkyHorizon, uSkyBottom, pow(-up, 0.6));
    fragColor = vec4(color, 1.0);
}
)";

// Vertex numbers 0 to 3 give the corners (0, 0), (1, 0), (0, 1) and (1, 1), in triangle strip
// order. The offset is turned, in radians, before the camera axes are applied, so a particle spins
// in the plane of the screen. The w component is the full side length: 2 reaches 1 to each side of
// the centre.
const char* const Shaders::particleVertex = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aRotation;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
    // A four-vertex strip per particle; its corner comes from the vertex number.
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 offset = corner - 0.5;
    float c = cos(aRotation);
    float s = sin(aRotation);
    offset = vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c) * aCenterSize.w;
    vec3 world = aCenterSize.xyz + uCameraRight * offset.x + uCameraUp * offset.y;
    vUv = corner;
    vColor = aColor;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Uses the same linear fog ramp as sceneFragment, so particles and meshes fade alike. Mixing fog
// colour into an additive particle would add the fog's light a second time, hence the change of
// alpha instead: a fog of 0.75 leaves a quarter of it.
const char* const Shaders::particleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPosition;

uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform int uAdditive;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    if (uFog == 1) {
        float fog = clamp((length(uCameraPosition - vWorldPosition) - uFogRange.x) /
                          max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        // Added light fades out in fog; blended particles take on the fog colour.
        if (uAdditive == 1) {
            color.a *= 1.0 - fog;
        } else {
            color.rgb = mix(color.rgb, uFogColor, fog);
        }
    }
    fragColor = color;
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const Shaders::lineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Takes neither light nor fog, so debug lines keep their colour at any distance.
const char* const Shaders::lineFragment = R"(
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vColor;
}
)";

} // namespace engine::gl
