/*
 * Holds the GLSL text of the renderer's programs as raw strings, in pairs of a vertex and a
 * fragment shader. The two halves of a pair share their varyings by name, type and interpolation,
 * so a change to an `out` needs the same change to the matching `in`. Attribute locations and
 * uniform names are in turn a contract with the C++ code that fills the buffers and looks uniforms
 * up by string. The mesh bodies compile only with the variant macros in front, while the others
 * open with `#version` straight after the bracket, because GLSL ES wants that directive on the
 * first line.
 */
#include "engine/platform/sdl/shader_sources.h"

namespace engine::sdl::shaders {

// The mesh program comes in variants (see MeshPass): TEXTURED, LIT, FLAT, FRONT,
// DIRECTIONAL (a count) and POINT are defined in front of these bodies, so each variant computes only
// what it shows and passes the rasteriser only the values it interpolates.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
#if POINT
out vec3 vWorld;
#endif
#if FLAT || FRONT
uniform vec3 uAmbient;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
#endif
#if FRONT
// Closed shapes drawn without their back faces, under suns alone: the light is found
// per vertex and folded into the colour, so a pixel interpolates four values and
// computes nothing.
#elif FLAT
// Faces of one normal each, under suns alone: the light is the same across a face, so
// it is found per vertex, for either side, and not interpolated.
flat out vec3 vLightFront;
flat out vec3 vLightBack;
#elif LIT
out vec3 vNormal;
#endif
#if TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#if POINT
    vWorld = world.xyz;
#endif
#if LIT
    // The inverse transpose of a rotation times a scale, without an inverse per vertex
    // (models are rotations and scales; a sheared parent chain is out of scope).
    mat3 linear = mat3(model);
    vec3 squared = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 normal = linear * (aNormal / max(squared, vec3(1e-12)));
#if FRONT
    vec3 n = normalize(normal);
    vec3 light = uAmbient;
    for (int i = 0; i < DIRECTIONAL; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
#elif FLAT
    vec3 n = normalize(normal);
    vLightFront = uAmbient;
    vLightBack = uAmbient;
    for (int i = 0; i < DIRECTIONAL; ++i) {
        float facing = dot(n, -uDirectionalDirection[i]);
        vLightFront += uDirectionalColor[i] * max(facing, 0.0);
        vLightBack += uDirectionalColor[i] * max(-facing, 0.0);
    }
#else
    vNormal = normal;
#endif
#endif
#if TEXTURED
    vUv = aUv;
#endif
#if FRONT
    vColor = vec4(iColor.rgb * light, iColor.a);
#else
    vColor = iColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The branches are tested in the order FRONT, FLAT, LIT, as in the vertex body, and the first two
// need LIT set too, since their light is computed inside its LIT section. FRONT gets a colour
// already lit; FLAT picks the light of the visible side. LIT normalises again because
// interpolation shortens normals, and flips them on back faces. A point light fades with the
// square of the remaining range: at distance 5 of range 10 it gives 0.5 * 0.5 = 0.25. DIRECTIONAL
// may not exceed 4 nor uPointCount 8, the array sizes, which match the kMax constants in the
// header.
const char* const kMeshFragment = R"(
precision highp float;
#if POINT
in vec3 vWorld;
#endif
#if FRONT
#elif FLAT
flat in vec3 vLightFront;
flat in vec3 vLightBack;
#elif LIT
in vec3 vNormal;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
in vec4 vColor;
uniform vec3 uAmbient;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
out vec4 oColor;
void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
#if FRONT
    oColor = base;
#elif FLAT
    oColor = vec4(base.rgb * (gl_FrontFacing ? vLightFront : vLightBack), base.a);
#elif LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < DIRECTIONAL; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
#if POINT
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float distance = length(toLight);
        float fade = clamp(1.0 - distance / uPointPositionRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * fade * fade * max(dot(n, toLight / max(distance, 1e-4)), 0.0);
    }
#endif
    oColor = vec4(base.rgb * light, base.a);
#else
    oColor = base;
#endif
}
)";

// The quad is built in the plane of uRight and uUp, so it faces the camera without a rotation per
// instance. The offset is added in that same plane after the corner is scaled: corner (0.5, 0.5)
// with size (2, 1) and offset (0, 3) lands 1 to the right and 3.5 up from the centre. A shifted
// quad therefore stays straight above its centre on screen.
const char* const kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterShape;
layout(location = 2) in vec4 iSizeOffset;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
flat out float vShape;
void main() {
    vec2 local = iSizeOffset.zw + aCorner * iSizeOffset.xy;
    vec3 world = iCenterShape.xyz + uRight * local.x + uUp * local.y;
    vCorner = aCorner;
    vColor = iColor;
    vShape = iCenterShape.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The disc test assumes corners running from -0.5 to 0.5, so that r is 1 where the circle touches
// the quad's sides. Alpha stays whole up to r = 0.55, is halved at r = 0.775 and reaches zero at
// 1, which leaves the quad's corners empty. A shape of 0.5 or less skips this and fills the whole
// quad. The discard drops pixels whose alpha is below one step of an 8-bit channel.
const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
flat in float vShape;
out vec4 oColor;
void main() {
    float alpha = vColor.a;
    if (vShape > 0.5) {
        // A soft disc: full in the middle, fading to nothing at the edge.
        float r = length(vCorner) * 2.0;
        alpha *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (alpha <= 0.003) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

// Positions arrive in world space, already turned towards the camera by SpritePass, so there is no
// model matrix. Locations 0, 1 and 2 must stay in step with the attribute pointers set in the
// SpritePass constructor: three floats, two and four.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Texel and vertex colour are multiplied, so a vertex pointing at the atlas's white patch shows
// its plain colour. That lets trails and glyphs share this one program and texture.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.003) discard;
    oColor = c;
}
)";

// Per instance: the quad's lower-left corner and its two edges in screen pixels, the
// texture rect, the colour, the shape (corner radius and border width in pixels, and
// whether a radial fill applies), the radial fill (pivot in the unit square, start
// angle and signed sweep in degrees), the clip rect (x0, y0, x1, y1 in pixels), the
// border's colour (transparent: the border is a ring of the main colour), the shadow's
// colour, and the shadow's offset, softness and the margin the quad was widened by to
// hold it (pixels; the rect itself lies that far inside the quad).
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iOriginEdgeX;
layout(location = 2) in vec4 iEdgeY;
layout(location = 3) in vec4 iUv;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iShape;
layout(location = 6) in vec4 iFill;
layout(location = 7) in vec4 iClip;
layout(location = 8) in vec4 iBorderColor;
layout(location = 9) in vec4 iShadowColor;
layout(location = 10) in vec4 iShadow;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vClip;
flat out vec2 vSize;
flat out vec4 vBorderColor;
flat out vec4 vShadowColor;
flat out vec4 vShadow;
void main() {
    vec2 edgeX = iOriginEdgeX.zw;
    vec2 edgeY = iEdgeY.xy;
    vec2 screen = iOriginEdgeX.xy + edgeX * aCorner.x + edgeY * aCorner.y;
    vSize = vec2(length(edgeX), length(edgeY));
    vLocal = aCorner * vSize;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vShape = iShape;
    vFill = iFill;
    vClip = iClip;
    vBorderColor = iBorderColor;
    vShadowColor = iShadowColor;
    vShadow = iShadow;
    gl_Position = vec4(screen / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The order of steps matters: clip, texture, rounded edge and border, radial fill, and last the
// shadow, laid under the result so that the fill does not cut it. RoundedBox is negative inside,
// and 0.5 - d turns it into a one-pixel soft edge: d = -0.5 gives 1, d = 0 gives 0.5. The radius
// is held to half the shorter side. In the fill, the sign of the sweep sets the direction: with
// start 90 and sweep -90, a pixel at 45 degrees is 45 along and kept, while one at 135 wraps to
// 315 and is cleared.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vClip;
flat in vec2 vSize;
flat in vec4 vBorderColor;
flat in vec4 vShadowColor;
flat in vec4 vShadow;
uniform sampler2D uTexture;
out vec4 oColor;

// Signed distance from a rounded box of half size b and corner radius r (pixels).
float RoundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec2 frag = gl_FragCoord.xy;
    if (frag.x < vClip.x || frag.y < vClip.y || frag.x > vClip.z || frag.y > vClip.w) discard;
    vec4 c = texture(uTexture, vUv) * vColor;
    float margin = vShadow.w;
    vec2 box = max(vSize - 2.0 * margin, vec2(1e-3));
    vec2 half_ = 0.5 * box;
    vec2 p = vLocal - 0.5 * vSize;
    float radius = min(vShape.x, min(half_.x, half_.y));
    float border = vShape.y;
    if (radius > 0.0 || border > 0.0 || margin > 0.0) {
        float d = RoundedBox(p, half_, radius);
        float coverage = clamp(0.5 - d, 0.0, 1.0);
        if (border > 0.0) {
            float inside = clamp(0.5 - d - border, 0.0, 1.0);
            if (vBorderColor.a > 0.0) c = mix(vBorderColor, c, inside);
            else coverage *= 1.0 - inside;
        }
        c.a *= coverage;
    }
    if (vShape.z > 0.5) {
        vec2 q = (vLocal - margin) / box - vFill.xy;
        float angle = degrees(atan(q.y, q.x));
        float from = mod((angle - vFill.z) * sign(vFill.w), 360.0);
        if (from > abs(vFill.w)) c.a = 0.0;
    }
    if (vShadowColor.a > 0.0) {
        float soft = max(vShadow.z, 1.0);
        float sd = RoundedBox(p - vShadow.xy, half_, radius);
        float s = vShadowColor.a * (1.0 - smoothstep(-0.5 * soft, soft, sd));
        float a = c.a + s * (1.0 - c.a);
        c = a > 0.0 ? vec4((c.rgb * c.a + vShadowColor.rgb * s * (1.0 - c.a)) / a, a) : vec4(0.0);
    }
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";

}  // namespace engine::sdl::shaders
