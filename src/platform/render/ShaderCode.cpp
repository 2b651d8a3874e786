/*
 * Assembles GLSL sources and holds the bodies they are made from. Stage joins the header for an
 * API, a variant's defines and one body; the text then goes to the GL compiler. A vertex and a
 * fragment body meet through outputs and inputs matched by name and type, so both stages of a lit
 * program need the same SHADOWS, CLIPPED and CLIP_DISTANCES. The lit, blob and flat shadow
 * fragment stages fade with distance along one curve, exp(-(distance * density)^2), so a change to
 * it in one of them has to be made in the others.
 */
#include "platform/render/ShaderCode.h"

namespace cs {

// Picks one of three fixed texts. The result is a view of storage that lasts as long as the
// program runs, so a caller may keep it but must copy it to add anything, as Stage does. GLSL ES
// 3.00 wants #version on the very first line, with not even a blank one above, which is why it
// lives here and not in the bodies, whose raw strings open with a line break. The extension flag
// has no effect for desktop, where clip distances are part of the language.
std::string_view ShaderCode::Header(GlApi api, bool clipDistanceExtension) {
  // Both are GLSL of the same generation (3.30 and ES 3.00 share the stages'
  // in/out, layout locations, flat, texture() and gl_VertexID). ES wants
  // precisions: high for all, as desktop GL computes, so the pictures match;
  // the shadow sampler has no default in ES. An ES context with clip
  // distances has them through an extension.
  constexpr std::string_view kEsPrecisions =
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler2DShadow;\n";
  // Joined once, on the first call for either API, and shared by later calls. The precisions are
  // not optional: ES gives the fragment stage no default for float, so a body that declares a
  // plain float or vec3 there would not compile, and sampler2D would otherwise default to lowp.
  // The std::string around the view is needed because the + here joins strings, not a string and a
  // view.
  static const std::string es = "#version 300 es\n" + std::string(kEsPrecisions);
  // The #extension line sits between #version and the precisions because GLSL ES requires it
  // before anything that is not a preprocessor line; added after the precisions it would be
  // rejected. Without it gl_ClipDistance is an unknown name in an ES 3.00 vertex stage. On a
  // context that lacks the extension, "enable" only draws a warning and the body then fails, so
  // the flag should be true only where the extension was found, as Shader's constructor makes
  // sure.
  static const std::string esClip =
      "#version 300 es\n#extension GL_EXT_clip_cull_distance : enable\n" +
      std::string(kEsPrecisions);
  // Both arms are static strings, so the choice refers to one of them and the returned view stays
  // valid. Were one arm a plain literal, the expression would build a temporary std::string and
  // the view would dangle as soon as the function returned.
  if (api == GlApi::Es) return clipDistanceExtension ? esClip : es;
  // No precisions here: desktop GLSL accepts such qualifiers but gives them no effect. The closing
  // line break matters, as it does in the ES texts, because Stage adds no separator and a #define
  // must start on its own line.
  return "#version 330 core\n";
}

// For ES without the extension, defines "#define SHADOWS 1\n" and kLitVertex, the result is the
// #version line, four precision lines, the define, then the body. Nothing is checked or inserted
// between the parts, so each define has to end its own line. Empty defines are fine: Shader passes
// none, since its callers put theirs at the front of the body. The header takes one line on
// desktop, five on ES and six with the extension, so a driver's log points that much further down
// than the text handed in.
std::string ShaderCode::Stage(GlApi api, std::string_view defines, std::string_view body,
                              bool clipDistanceExtension) {
  // Copies the header, since the view refers to a static text shared by all calls.
  std::string source(Header(api, clipDistanceExtension));
  // Defines go before the body because its #if lines test them. GLSL does not read an undefined
  // name in #if as 0 the way C does but treats it as an error, so a variant must define a switch
  // even when it is off.
  source += defines;
  source += body;
  return source;
}

// The lit vertex stage. With SHADOWS 1 it also gives each vertex its place
// in the sun's shadow map, raised off the surface along its normal by
// uNormalOffset metres (about a texel) so a face never shadows itself.
const char* const ShaderCode::kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPaint;
layout(location = 3) in vec3 aSurface;
layout(location = 4) in vec3 aSurfaceNormal;
// What changes from one object to the next comes as constant vertex
// attributes (set with glVertexAttrib, no array), not as uniforms: Mesa's
// software renderer keeps a copy of its whole fragment state, tens of KB,
// for every draw whose uniforms changed, until the frame is drawn.
layout(location = 5) in mat4 aModel;      // locations 5..8
layout(location = 9) in mat3 aNormalMat;  // 9..11
layout(location = 12) in vec4 aSize;      // size (m), shininess
layout(location = 13) in vec4 aColor;     // the material's colour
layout(location = 14) in vec4 aPattern;   // pattern colour, period (m)
#if CLIPPED
// A stretch of a long shape: c = dot(aPos, xyz) + w runs from 0 to 2 over
// the stretch, which is drawn where 0 <= c <= 2: cut by the two clip
// distances where the context has them (CLIP_DISTANCES), else by the
// fragment stage, which drops the rest (ES 3.0 without
// GL_EXT_clip_cull_distance). Unclipped shapes take (0, 0, 0, 1): c = 1.
layout(location = 15) in vec4 aClip;
#if !CLIP_DISTANCES
out float vClip;
#endif
#endif
uniform mat4 uViewProj;
uniform int uOwnFrame;  // 1: the pattern's frame comes with each vertex (a bent strip)
out vec3 vWorld;
out vec3 vNormal;
out vec4 vPaint;
out vec3 vLocal;
out vec3 vLocalN;
flat out vec4 vSize;
flat out vec4 vColor;
flat out vec4 vPattern;
#if SHADOWS
uniform mat4 uShadowMat;
uniform float uNormalOffset;
out vec3 vShadow;
#endif
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = aNormalMat * aNormal;
#if SHADOWS
  vShadow = (uShadowMat * vec4(w.xyz + normalize(vNormal) * uNormalOffset, 1.0)).xyz;
#endif
  vPaint = aPaint;
  vLocal = uOwnFrame != 0 ? aSurface : aPos * aSize.xyz;
  vLocalN = uOwnFrame != 0 ? aSurfaceNormal : aNormal;
  vSize = aSize;
  vColor = aColor;
  vPattern = aPattern;
#if CLIPPED
  float c = dot(aPos, aClip.xyz) + aClip.w;
#if CLIP_DISTANCES
  gl_ClipDistance[0] = c;
  gl_ClipDistance[1] = 2.0 - c;
#else
  vClip = c;
#endif
#endif
  gl_Position = uViewProj * w;
}
)";

// The lit surface shader, compiled once per pattern and lighting (see
// LitVariant): each pixel runs only its own pattern's code. PATTERN is a
// SurfacePattern value; LIGHTING 0 is unlit (emissive materials), 1 diffuse
// and ambient only (matte: shininess 0, where specular and rim are zero), 2
// with specular and rim.
const char* const ShaderCode::kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vPaint;
in vec3 vLocal;
in vec3 vLocalN;
flat in vec4 vSize;     // size (m), shininess
flat in vec4 vColor;    // the material's colour
flat in vec4 vPattern;  // pattern colour, period (m)
uniform vec3 uEdgeColor;
uniform vec4 uEdge;   // width, stripe period, line width, edge line inset
uniform vec2 uMarked; // widths between which a Lanes surface gets lines
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
#if CLIPPED && !CLIP_DISTANCES
in float vClip;  // 0..2 over the stretch drawn
#endif

#if SHADOWS
// The sun's share that reaches this point: the map's comparison through the
// sampler bound for this program's lookup (nearest, or linear: 2x2
// percentage-closer); the shadow fades out towards the box's edge instead of
// ending in a line, and beyond it everything is lit (the map's texels are
// clamped to its edge, which the fade has left behind: ES 3.0 has no border
// colour).
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
float sunShare() {
  float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
  vec2 e = abs(vShadow.xy - 0.5);
  return mix(lit, 1.0, smoothstep(0.38, 0.5, max(e.x, e.y)));
}
#endif

// Value noise: a random value 0..1 at every whole point, blended linearly
// between them. Arithmetic instead of a noise texture: on a software
// rasteriser a filtered texture fetch costs twice as much.
float hash(ivec2 i) {
  uvec2 q = uvec2(i);
  uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u);
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  return float(h >> 8) * (1.0 / 16777216.0);
}
float noise(vec2 p) {
  vec2 c = floor(p);
  vec2 f = p - c;
  ivec2 i = ivec2(c);
  float a = hash(i), b = hash(i + ivec2(1, 0));
  float d = hash(i + ivec2(0, 1)), e = hash(i + ivec2(1, 1));
  return mix(mix(a, b, f.x), mix(d, e, f.x), f.y);
}
// 1 inside a band of half width w round 0, smoothed over a pixel.
float band(float d, float w) {
  float fw = max(fwidth(d), 1e-4);
  return 1.0 - smoothstep(w - fw, w + fw, abs(d));
}
// 1 inside the rectangle lo..hi of (u, v), smoothed over fw (a pixel's
// step of u and v, taken where they do not wrap).
float box2(float u, float v, vec2 lo, vec2 hi, vec2 fw) {
  vec2 p = vec2(u, v);
  vec2 inside = smoothstep(lo - fw, lo + fw, p) * (1.0 - smoothstep(hi - fw, hi + fw, p));
  return inside.x * inside.y;
}
// A square wave of period 1 (0 then 1), smoothed over a pixel.
float stripes(float t) {
  float fw = max(fwidth(t), 1e-4);
  float tri = abs(fract(t) - 0.5);
  return smoothstep(0.25 - fw, 0.25 + fw, tri);
}

void main() {
#if CLIPPED && !CLIP_DISTANCES
  if (vClip < 0.0 || vClip > 2.0) discard;
#endif
  vec3 albedo = mix(vPaint.rgb, vColor.rgb, clamp(vPaint.a, 0.0, 1.0));
  bool glow = vPaint.a > 1.5;
  if (glow) albedo = vPaint.rgb;
  float alpha = vColor.a;
  vec3 lp = vLocal;
  vec3 ln = vLocalN;
#if PATTERN == 7  // lanes: grain, painted lines, striped edges
  float hw = vSize.x * 0.5;
  float ax = abs(lp.x);
  vec3 edge = mix(uEdgeColor, vPattern.rgb, stripes(lp.z / uEdge.y));
  if (ln.y > 0.5) {
    float grain = 0.55 * noise(lp.xz * 2.3) + 0.45 * noise(vWorld.xz * 0.21);
    albedo *= 0.86 + 0.24 * grain;
    if (vSize.x > uMarked.x && vSize.x < uMarked.y) {
      float lw = uEdge.z * 0.5;
      float mark = band(lp.x, lw) * (1.0 - stripes(lp.z / vPattern.a));
      mark = max(mark, band(ax - (hw - uEdge.w), lw));
      albedo = mix(albedo, vPattern.rgb, mark * 0.9);
    }
    float inBand = smoothstep(hw - uEdge.x, hw - uEdge.x + 0.03, ax);
    albedo = mix(albedo, edge, inBand);
  } else if (abs(ln.x) > 0.5) {
    albedo = edge * 0.9;
  }
#elif PATTERN == 3  // stripes along the longer side
  float t = vSize.z > vSize.x ? lp.z : lp.x;
  albedo = mix(albedo, vPattern.rgb, stripes(t / vPattern.a));
#elif PATTERN == 6  // chequer
  vec2 uv = abs(ln.y) > 0.5 ? lp.xz : (abs(ln.z) > 0.5 ? lp.xy : lp.zy);
  float c = abs(stripes(uv.x / vPattern.a) - stripes(uv.y / vPattern.a));
  albedo = mix(vPattern.rgb, albedo, c);
#elif PATTERN == 1  // grain
  float g = 0.6 * noise(vWorld.xz * 0.05) + 0.4 * noise(vWorld.xz * 0.9);
  albedo *= 0.72 + 0.5 * g;
#elif PATTERN == 4  // diagonal stripes
  float s = stripes((lp.x + lp.y + lp.z) / vPattern.a);
  albedo = mix(albedo, vPattern.rgb, s);
#elif PATTERN == 8  // outline and see-through hatched fill
  float hx = vSize.x * 0.5, hz = vSize.z * 0.5;
  float edge = min(hx - abs(lp.x), hz - abs(lp.z));
  float line = 1.0 - smoothstep(0.14, 0.17, edge);
  float hatch = stripes((lp.x + lp.z) / vPattern.a) * 0.25;
  alpha = max(line, 0.38 + hatch) * vColor.a;
  albedo = mix(albedo * 0.9, albedo, line);
#elif PATTERN == 5  // soft light bands
  float s = stripes((lp.y + lp.x * 0.5) / vPattern.a);
  albedo = mix(albedo, albedo * 0.55 + 0.45, s * 0.5);
#elif PATTERN == 9  // windows on the sides: storeys of framed panes, a door below
  if (abs(ln.y) < 0.5) {
    bool alongX = abs(ln.z) > 0.5;
    float across = alongX ? lp.x : lp.z;
    float w = alongX ? vSize.x : vSize.z;
    float h = lp.y + vSize.y * 0.5;  // from the foot
    float storey = vPattern.a;
    float bays = max(1.0, floor(w / storey + 0.5));
    float b = (across + w * 0.5) * bays / w;  // bays from the left
    float cu = fract(b);
    float floorNo = floor(h / storey);
    float cv = fract(h / storey);
    float storeys = floor(vSize.y / storey + 0.01);
    vec2 fw = max(vec2(fwidth(b), fwidth(h / storey)), vec2(1e-4));
    float pane = 0.0, frame = 0.0;
    if (floorNo < 0.5) {
      // The ground floor: a door in the middle bay, shop panes elsewhere.
      bool door = abs(floor(b) - floor(bays * 0.5)) < 0.5;
      pane = door ? box2(cu, cv, vec2(0.32, 0.0), vec2(0.68, 0.72), fw)
                  : box2(cu, cv, vec2(0.1, 0.18), vec2(0.9, 0.8), fw);
      frame = door ? box2(cu, cv, vec2(0.28, 0.0), vec2(0.72, 0.76), fw) : 0.0;
      if (door) albedo = mix(albedo, albedo * 0.45, frame);
      // A cornice over the shop floor.
      albedo *= 1.0 - 0.25 * box2(cu, cv, vec2(-1.0, 0.9), vec2(2.0, 1.0), fw);
    } else if (floorNo < storeys - 0.5) {
      pane = box2(cu, cv, vec2(0.24, 0.3), vec2(0.76, 0.84), fw);
      // A sill under each window.
      frame = box2(cu, cv, vec2(0.2, 0.24), vec2(0.8, 0.3), fw);
      albedo = mix(albedo, albedo * 1.18, frame);
    }
    // Glass, lighter towards the top of the pane (the sky in it).
    vec3 glass = vPattern.rgb * (0.75 + 0.5 * cv);
    albedo = mix(albedo, glass, pane);
  }
#elif PATTERN == 2  // panels
  vec2 uv = abs(ln.y) > 0.5 ? lp.xz : (abs(ln.z) > 0.5 ? lp.xy : lp.zy);
  albedo *= 0.9 + 0.16 * noise(uv * 1.7);
  float seam = band(fract(uv.x / vPattern.a) - 0.5, 0.49);
  albedo *= mix(0.78, 1.0, seam);
#endif

#if LIGHTING == 0
  vec3 col = albedo;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diff = max(dot(n, uSunDir), 0.0);
#if SHADOWS
  float sun = sunShare();
  diff *= sun;
#endif
  vec3 amb = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 col = albedo * (amb + uSunColor * diff * 0.85);
#if LIGHTING == 2
  float shin = vSize.w;
  vec3 v = normalize(uCamPos - vWorld);
  vec3 h = normalize(v + uSunDir);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 90.0, shin)) * shin * 0.7;
  float r1 = 1.0 - max(dot(n, v), 0.0);
  float r2 = r1 * r1;
#if SHADOWS
  specular *= sun;
#endif
  col += uSunColor * specular + uSkyAmbient * (r2 * r2 * shin * 0.25);
#endif
  if (glow) col = albedo;
#endif
  vec3 dv = vWorld - uCamPos;
  float fd2 = dot(dv, dv) * (uFogDensity * uFogDensity);
  float fog = 1.0 - exp2(-1.442695 * fd2);
  frag = vec4(mix(col, uFogColor, clamp(fog, 0.0, 1.0)), alpha);
}
)";

// The sky: a gradient from the horizon to the zenith and a sun with its
// glow. The view ray is interpolated from the corners (it is linear across
// the screen), so a pixel only normalises it.
const char* const ShaderCode::kSkyVertex = R"(
uniform mat3 uRayBasis;  // screen (x, y, 1) to a world direction
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vRay = uRayBasis * vec3(p, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon the blend weight runs from 0 at dir.y = 0 to 1 at the zenith; at dir.y = 0.25,
// r is 0.5 and the weight 0.46, against 0.467 for the true power. The early return for dir.y < 0
// also keeps negative values away from sqrt. Clamping s at 0 matters because the powers are even:
// without it a second sun would show opposite the real one. The exponents add up as 512 + 256 +
// 128 + 4 = 900 and 8 + 4 = 12. Looking straight at the sun adds 1.68 times uSunColor.
const char* const ShaderCode::kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 frag;
void main() {
  vec3 dir = normalize(vRay);
  if (dir.y < 0.0) {
    frag = vec4(uHorizon * 0.96, 1.0);
    return;
  }
  // No pow (a logarithm and an exponential a pixel on a software
  // rasteriser): y^0.55 ~ sqrt(y) (0.841 + 0.159 sqrt(y)), within 0.01;
  // the sun's glow s^12 and disc s^900 by squaring.
  float r = sqrt(dir.y);
  vec3 col = mix(uHorizon, uZenith, r * (0.841 + 0.159 * r));
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  float s128 = s8 * s8;
  s128 *= s128;
  s128 *= s128;
  s128 *= s128;  // s^128
  float s256 = s128 * s128, s512 = s256 * s256;
  float disc = s512 * s256 * s128 * s4;  // s^900
  col += uSunColor * (disc * 1.5 + s8 * s4 * 0.18);
  frag = vec4(col, 1.0);
}
)";

// The mesh carries its blob coordinates in the red and green paint channels, 0 to 1 across, with
// the centre at 0.5. Red 1.0 and green 0.5 give r = 1 and alpha 0; up to r = 0.45 the blob has its
// full uStrength, and corners, with r about 1.41, stay clear. The colour is a fixed near-black, so
// shape and distance show only through alpha and the draw needs blending. Where d * uFogDensity is
// 1, alpha falls to about 0.37 of its value. The inputs must match kLitVertex's outputs by name
// and type.
const char* const ShaderCode::kBlobFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vPaint;
in vec3 vLocal;
in vec3 vLocalN;
uniform float uStrength;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec4 frag;
void main() {
  vec2 p = (vPaint.rg - 0.5) * 2.0;
  float r = length(p);
  float a = uStrength * (1.0 - smoothstep(0.45, 1.0, r));
  float d = length(vWorld - uCamPos);
  a *= exp(-pow(d * uFogDensity, 2.0));
  frag = vec4(0.0, 0.0, 0.02, a);
}
)";

// A moving shape flattened onto the ground (its model matrix projects along
// the sun, so w is not 1), drawn as the shade it casts, fading into the fog.
const char* const ShaderCode::kFlatShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 aModel;  // per instance, locations 5..8
uniform mat4 uViewProj;
uniform vec3 uOffset;  // metres along the ground, after flattening
out vec3 vWorld;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  w.xyz += uOffset * w.w;
  vWorld = w.xyz / w.w;
  gl_Position = uViewProj * w;
}
)";

// The output is opaque, so the fade lies in the colour: uShade up close, white far off, which
// changes nothing when multiplied into what is already drawn. The factor 1.442695 is 1 / ln 2,
// which turns exp2 into a natural exponential, and using the squared distance saves a square root.
// Where distance times density is 1, fog is 0.63, and a shade of 0.6 has risen to about 0.85.
// vWorld arrives already divided by w, so it can be compared with uCamPos directly.
const char* const ShaderCode::kFlatShadowFragment = R"(
in vec3 vWorld;
uniform vec3 uShade;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec4 frag;
void main() {
  vec3 dv = vWorld - uCamPos;
  float fog = 1.0 - exp2(-1.442695 * dot(dv, dv) * (uFogDensity * uFogDensity));
  frag = vec4(mix(uShade, vec3(1.0), clamp(fog, 0.0, 1.0)), 1.0);
}
)";

// The model matrix keeps the location it has in kLitVertex, 5 to 8, so one attribute layout serves
// both. The brackets make this two matrix-by-vector products for a vertex instead of a full matrix
// product first. kLitVertex has to land on the same spot of the map: its uShadowMat must be this
// light transform followed by the step from -1..1 to the 0..1 that the lookup reads. It takes the
// result without dividing by w, which holds only while the light's projection is orthographic. The
// normal offset is applied there, not here, so the map keeps the unshifted surface.
const char* const ShaderCode::kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 aModel;  // per instance, locations 5..8
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

// Depth only: no colour is written, so the fragment stage does nothing.
const char* const ShaderCode::kDepthFragment = R"(
void main() {}
)";

// What differs from one element to the next comes per instance (see
// InstanceBuffer), so a run of elements alike is one draw call.
const char* const ShaderCode::kUiVertex = R"(
layout(location = 0) in vec2 aUv;
layout(location = 1) in vec4 aRect;     // x, y, w, h in pixels, origin lower-left
layout(location = 2) in vec4 aColor;    // straight alpha
layout(location = 3) in float aRadius;  // corner radius, pixels
uniform vec2 uScreen;  // pixels
out vec2 vUv;
flat out vec4 vColor;
flat out vec2 vSizePx;
flat out float vRadius;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSizePx = aRect.zw;
  vRadius = aRadius;
  vec2 p = aRect.xy + aUv * aRect.zw;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per kind of element (see UiRenderer::Program): TEXTURED 0
// none, 1 a picture, 2 a text's coverage (one channel);
// SHAPE 0 rectangle, 1 star, 2 circle, 3 ring; ROUNDED 0/1 (rectangles);
// FILL 0 none, 1 horizontal, 2 vertical, 3 radial. Each pixel runs only its
// element's code.
const char* const ShaderCode::kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vSizePx;
flat in float vRadius;   // corner radius, pixels
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform sampler2D uTexture;
out vec4 frag;

const float PI = 3.14159265;
float cover(float d) {  // d: signed distance in pixels, negative inside
  return clamp(0.5 - d, 0.0, 1.0);
}
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float star(vec2 p, float r) {  // five points, r = outer radius
  const float an = PI / 5.0;
  float a = atan(p.x, p.y);
  float s = mod(a + an, 2.0 * an) - an;
  vec2 q = length(p) * vec2(cos(s), abs(sin(s)));
  float inner = r * 0.45;
  vec2 tip = vec2(r, 0.0);
  vec2 valley = inner * vec2(cos(an), sin(an));
  vec2 e = valley - tip;
  vec2 w = q - tip;
  float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(w - e * h);
  float side = e.x * w.y - e.y * w.x;
  return side > 0.0 ? d : -d;
}
void main() {
  vec4 c = vColor;
#if TEXTURED == 1
  c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#elif TEXTURED == 2
  // A text's coverage in one channel, read as white with that alpha.
  c.a *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)).r;
#endif
  vec2 p = (vUv - 0.5) * vSizePx;
  float a = 1.0;
#if SHAPE == 0 && ROUNDED
  a = cover(roundedBox(p, vSizePx * 0.5, vRadius));
#elif SHAPE == 1
  a = cover(star(p, min(vSizePx.x, vSizePx.y) * 0.5));
#elif SHAPE == 2
  a = cover(length(p) - min(vSizePx.x, vSizePx.y) * 0.5);
#elif SHAPE == 3
  float r = min(vSizePx.x, vSizePx.y) * 0.5;
  a = cover(abs(length(p) - r * 0.82) - r * 0.16);
#endif
#if FILL == 1
  float x = uFillOrigin == 1 ? 1.0 - vUv.x : vUv.x;
  a *= clamp((uFillAmount - x) * vSizePx.x + 0.5, 0.0, 1.0);
#elif FILL == 2
  float y = uFillOrigin == 1 ? 1.0 - vUv.y : vUv.y;
  a *= clamp((uFillAmount - y) * vSizePx.y + 0.5, 0.0, 1.0);
#elif FILL == 3
  vec2 d = vUv - 0.5;
  vec2 start = uFillOrigin == 0 ? vec2(0, -1) : uFillOrigin == 1 ? vec2(1, 0) : uFillOrigin == 2 ? vec2(0, 1) : vec2(-1, 0);
  float ta = atan(d.y, d.x), ts = atan(start.y, start.x);
  float sweep = uFillClockwise == 1 ? ts - ta : ta - ts;
  sweep = mod(sweep + 4.0 * PI, 2.0 * PI) / (2.0 * PI);
  if (sweep > uFillAmount) a = 0.0;
#endif
  frag = vec4(c.rgb, c.a * a);
}
)";

}  // namespace cs
