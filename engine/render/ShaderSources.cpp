/*
 * GLSL for two programs: instanced surfaces with lighting and fog, and a sky gradient. The surface
 * vertex stage passes on position and normal in world space, so lights, camera position and fog
 * distances must be given in world space as well. Defining UNLIT removes the lighting from the
 * surface fragment stage but keeps texture, emission and fog. The texts hold no version line,
 * because ShaderProgram::Build puts it in front.
 */
#include "engine/render/ShaderSources.hpp"

namespace pc::shaders {

// Vertex attributes: 0 position, 1 normal, 2 uv from the mesh; 3..6 the model matrix's
// columns and 7 the colour, one per instance.
const std::string_view kSurfaceVertex = R"glsl(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a rotation R and scale S the normal matrix is R S^-1 = (R S) S^-2: divide by the
  // squared column lengths instead of inverting per vertex.
  vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                     dot(model[2].xyz, model[2].xyz));
  vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
  vWorldPosition = world.xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)glsl";

// The array size must stay equal to Renderer::kMaxLightsPerDraw. A light fades as (1 -
// (d/range)^2)^2: with range 10, distance 5 gives 0.75^2 = 0.5625 and distance 10 gives 0.
// smoothstep needs the inner cosine above the outer one; for a point light the inner value must
// lie above -2 and at most -1, so that every direction gets the full cone. Highlights are skipped
// on faces turned away from the light and are not tinted by the base colour. Linear fog from 10 to
// 50 leaves 0.75 visibility at distance 20; alpha is not fogged.
const std::string_view kSurfaceFragment = R"glsl(
precision highp float;
const int kMaxLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;   // white when the material has none
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec2 uSpecular;       // strength, Blinn-Phong exponent
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;   // towards the sun, unit length
uniform vec3 uSunColor;       // colour x intensity; black without a sun
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];  // xyz world position, w range (m)
uniform vec4 uLightColor[kMaxLights];     // rgb colour x intensity, w cos of the inner cone
uniform vec4 uLightSpot[kMaxLights];      // xyz the way it shines, w cos of the outer cone (-2: point)
uniform vec4 uFog;            // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

float FogVisibility(float dist) {
  if (uFog.x < 0.5) return 1.0;
  if (uFog.x < 1.5) return clamp((uFog.w - dist) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  float d = uFog.y * dist;
  return clamp(exp(-(uFog.x < 2.5 ? d : d * d)), 0.0, 1.0);
}

void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
  vec3 toEye = uCameraPosition - vWorldPosition;
  float dist = length(toEye);
#ifdef UNLIT
  vec3 lit = base.rgb + uEmissive;
#else
  vec3 n = normalize(vNormal);
  vec3 v = toEye / max(dist, 1e-4);
  vec3 diffuse = uAmbient;
  vec3 spec = vec3(0.0);
  float ndl = max(dot(n, uSunDirection), 0.0);
  diffuse += uSunColor * ndl;
  if (ndl > 0.0)
    spec += uSunColor * pow(max(dot(n, normalize(uSunDirection + v)), 0.0), uSpecular.y);
  for (int i = 0; i < kMaxLights; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPosition[i].xyz - vWorldPosition;
    float d = length(toLight);
    vec3 l = toLight / max(d, 1e-4);
    float x = d / uLightPosition[i].w;
    float fade = clamp(1.0 - x * x, 0.0, 1.0);
    fade *= fade;
    float cone = smoothstep(uLightSpot[i].w, uLightColor[i].w, dot(-l, uLightSpot[i].xyz));
    float nl = max(dot(n, l), 0.0);
    vec3 c = uLightColor[i].rgb * fade * cone;
    diffuse += c * nl;
    if (nl > 0.0) spec += c * pow(max(dot(n, normalize(l + v)), 0.0), uSpecular.y);
  }
  vec3 lit = base.rgb * diffuse + spec * uSpecular.x + uEmissive;
#endif
  fragColor = vec4(mix(uFogColor, lit, FogVisibility(dist)), base.a);
}
)glsl";

// Needs no vertex buffer: a draw of three vertices gives (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole -1 to 1 square. Its depth is mid-range, not at the far plane, so the
// result depends on the depth state set for the draw.
const std::string_view kSkyVertex = R"glsl(
precision highp float;
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

// Rebuilds the view ray of each pixel from the camera axes, then blends by its height, with y as
// up. A higher sharpness leaves the horizon colour sooner: at height 0.25, sharpness 1 blends 25 %
// towards the top, sharpness 2 takes the square root and blends 50 %. The sign test keeps pow away
// from a negative base.
const std::string_view kSkyFragment = R"glsl(
precision highp float;
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalfFov;  // x horizontal, y vertical
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + uRight * (vNdc.x * uTanHalfFov.x) + uUp * (vNdc.y * uTanHalfFov.y));
  float e = clamp(dir.y, -1.0, 1.0);
  float k = 1.0 / max(uSharpness, 1e-3);
  vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(e, k)) : mix(uHorizon, uBottom, pow(-e, k));
  fragColor = vec4(c, 1.0);
}
)glsl";

}  // namespace pc::shaders
