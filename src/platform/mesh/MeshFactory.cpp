/*
 * Builds shapes as vertex and index lists by appending parts to one MeshData, each part offsetting
 * its indices by the vertices already there. Face, used for box sides, discs and panels, takes an
 * outward direction and fixes the winding itself, while RingX makes the smooth round sides. Both
 * round helpers work about X, so Tree and Cone build in a second mesh, turn it upright and merge
 * it. Quads from Face own their four vertices, which keeps edges hard. Nothing is kept between
 * calls.
 */
#include "platform/mesh/MeshFactory.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace cs {

namespace {

constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 0.0f};
constexpr glm::vec4 kSidewall{0.11f, 0.11f, 0.12f, 0.0f};
constexpr glm::vec4 kRim{0.78f, 0.79f, 0.82f, 0.0f};
constexpr glm::vec4 kSpokeGap{0.16f, 0.16f, 0.18f, 0.0f};
constexpr glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 0.0f};
constexpr glm::vec4 kTrim{0.11f, 0.11f, 0.12f, 0.0f};
constexpr glm::vec4 kHeadlamp{1.0f, 0.97f, 0.86f, 2.0f};
constexpr glm::vec4 kTaillamp{0.95f, 0.08f, 0.05f, 2.0f};
constexpr glm::vec4 kConeBase{0.12f, 0.12f, 0.12f, 0.0f};
constexpr glm::vec4 kConeBand{0.95f, 0.95f, 0.95f, 0.0f};

void Push(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec4 paint) {
  m.vertices.push_back({p, n, paint});
}

// A quad facing `outward` (its corners are reordered if they wind the other
// way), with a flat normal.
void Face(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
          glm::vec4 paint) {
  glm::vec3 n = glm::cross(b - a, c - a);
  // When a, b and c are collinear or two of them coincide, the quad's other triangle still gives a
  // normal with the same sense.
  if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
  if (glm::dot(n, outward) < 0.0f) {
    // Swapping b and d turns a-b-c-d into a-d-c-b, the same quad wound the other way, so the
    // normal must flip with it.
    std::swap(b, d);
    n = -n;
  }
  const float len = glm::length(n);
  // A quad with no area gets an up normal instead of a division by zero.
  n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  Push(m, a, n, paint);
  Push(m, b, n, paint);
  Push(m, c, n, paint);
  Push(m, d, n, paint);
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

glm::vec3 Bilerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 float u, float v) {
  // a-b along u at v = 0, d-c along u at v = 1.
  return glm::mix(glm::mix(a, b, u), glm::mix(d, c, u), v);
}

// A ring of quads round the X axis between two (x, radius) stations, with
// smooth normals; `slope` tilts the normals for cones.
void RingX(MeshData& m, float xa, float ra, float xb, float rb, int segments, glm::vec4 paint) {
  // From radius 0.5 to 0 over a length of 0.5 the slope is 1, so the normal leans 45 degrees
  // towards the narrow end; equal radii give a purely radial normal. The floor on the length
  // prevents a division by zero.
  const float slope = (ra - rb) / std::max(1e-6f, std::abs(xb - xa));
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // Runs to `segments` inclusive: the last pair repeats the first one's place, so the index loop
  // below can reach a + 3 without wrapping.
  for (int i = 0; i <= segments; ++i) {
    const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(t), s = std::sin(t);
    const glm::vec3 n = glm::normalize(glm::vec3(slope * (xb > xa ? 1.0f : -1.0f), c, s));
    Push(m, {xa, ra * c, ra * s}, n, paint);
    Push(m, {xb, rb * c, rb * s}, n, paint);
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i);
    // Outward winding for xb > xa.
    if (xb > xa)
      m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    else
      m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

// A flat annulus (or disc when inner = 0) at x facing `side` (+1 or -1) along
// X; sectors alternate between two paints when `sectors` > 0.
void DiscX(MeshData& m, float x, float inner, float outer, float side, int segments,
           glm::vec4 paint, int sectors = 0, glm::vec4 other = {}) {
  const glm::vec3 n{side, 0, 0};
  for (int i = 0; i < segments; ++i) {
    const float t0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float t1 =
        glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
    glm::vec4 p = paint;
    // Integer division groups the segments: with 24 segments and 6 sectors the term is i / 2, so
    // segments 0 and 1 take `paint`, 2 and 3 take `other`, and so on, giving six gaps of 30
    // degrees.
    if (sectors > 0 && ((i * sectors * 2 / segments) % 2) == 1) p = other;
    const glm::vec3 a{x, inner * std::cos(t0), inner * std::sin(t0)};
    const glm::vec3 b{x, outer * std::cos(t0), outer * std::sin(t0)};
    const glm::vec3 c{x, outer * std::cos(t1), outer * std::sin(t1)};
    const glm::vec3 d{x, inner * std::cos(t1), inner * std::sin(t1)};
    Face(m, a, b, c, d, n, p);
  }
}

}  // namespace

void MeshData::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 paint) {
  Face(*this, a, b, c, d, glm::cross(b - a, c - a), paint);
}

void MeshData::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 paint) {
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(vertices.size());
  Push(*this, a, n, paint);
  Push(*this, b, n, paint);
  Push(*this, c, n, paint);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddHexahedron(const glm::vec3 (&bottom)[4], const glm::vec3 (&top)[4],
                             glm::vec4 paint) {
  // The mean of the corners lies inside a convex solid, so the line from it to a face's middle
  // points outwards. Bottom and top can then be passed in the same order although they face
  // opposite ways.
  glm::vec3 centre{0.0f};
  for (int i = 0; i < 4; ++i) centre += bottom[i] + top[i];
  centre /= 8.0f;
  auto faceOut = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Face(*this, a, b, c, d, (a + b + c + d) * 0.25f - centre, paint);
  };
  faceOut(bottom[0], bottom[1], bottom[2], bottom[3]);
  faceOut(top[0], top[1], top[2], top[3]);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    faceOut(bottom[i], bottom[j], top[j], top[i]);
  }
}

void MeshData::AddBox(glm::vec3 lo, glm::vec3 hi, glm::vec4 paint) {
  const glm::vec3 b[4] = {
      {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
  const glm::vec3 t[4] = {
      {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  AddHexahedron(b, t, paint);
}

MeshData MeshFactory::Box() {
  MeshData m;
  m.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), kMaterial);
  return m;
}

MeshData MeshFactory::Plane() {
  MeshData m;
  // In this order the corners wind downwards (x cross z is -y), so the up vector makes Face swap
  // two of them.
  Face(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
       kMaterial);
  return m;
}

// Filled directly because Face gives all four corners one paint, while here each needs its own: u
// is x + 0.5 and v is z + 0.5. This order already winds upwards.
MeshData MeshFactory::ShadowQuad() {
  MeshData m;
  const glm::vec3 up{0, 1, 0};
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  Push(m, {-0.5f, 0, -0.5f}, up, {0, 0, 0, 0});
  Push(m, {-0.5f, 0, 0.5f}, up, {0, 1, 0, 0});
  Push(m, {0.5f, 0, 0.5f}, up, {1, 1, 0, 0});
  Push(m, {0.5f, 0, -0.5f}, up, {1, 0, 0, 0});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  return m;
}

MeshData MeshFactory::Tree() {
  MeshData m;
  m.AddBox({-0.06f, -0.5f, -0.06f}, {0.06f, -0.2f, 0.06f}, {0.36f, 0.24f, 0.14f, 0.0f});
  MeshData tiers;
  constexpr int kSegments = 10;
  RingX(tiers, -0.28f, 0.5f, 0.22f, 0.0f, kSegments, kMaterial);
  DiscX(tiers, -0.28f, 0.0f, 0.5f, -1.0f, kSegments, {0.16f, 0.30f, 0.12f, 0.0f});
  RingX(tiers, 0.02f, 0.38f, 0.5f, 0.0f, kSegments, kMaterial);
  DiscX(tiers, 0.02f, 0.0f, 0.38f, -1.0f, kSegments, {0.16f, 0.30f, 0.12f, 0.0f});
  for (auto& v : tiers.vertices) {
    v.position = {v.position.y, v.position.x, -v.position.z};
    v.normal = {v.normal.y, v.normal.x, -v.normal.z};
  }
  // Read before the insert: the trunk's box holds 24 vertices, so tier index 0 must become 24 to
  // keep pointing at its own vertex.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), tiers.vertices.begin(), tiers.vertices.end());
  for (auto i : tiers.indices) m.indices.push_back(base + i);
  return m;
}

MeshData MeshFactory::Arrow() {
  MeshData m;
  // The shaft runs 0.02 past z = 0 into the head, so the two solids overlap rather than merely
  // touch.
  m.AddBox({-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.02f}, kMaterial);
  const float y0 = -0.5f, y1 = 0.5f;
  const glm::vec3 b[4] = {
      {-0.5f, y0, 0.0f}, {0.5f, y0, 0.0f}, {0.02f, y0, 0.5f}, {-0.02f, y0, 0.5f}};
  const glm::vec3 t[4] = {
      {-0.5f, y1, 0.0f}, {0.5f, y1, 0.0f}, {0.02f, y1, 0.5f}, {-0.02f, y1, 0.5f}};
  m.AddHexahedron(b, t, kMaterial);
  return m;
}

MeshData MeshFactory::Cylinder() {
  MeshData m;
  constexpr int kSegments = 24;
  RingX(m, -0.5f, 0.5f, 0.5f, 0.5f, kSegments, kMaterial);
  // The caps have their own vertices, so the rim stays a sharp edge between radial and axial
  // normals.
  DiscX(m, 0.5f, 0.0f, 0.5f, 1.0f, kSegments, kMaterial);
  DiscX(m, -0.5f, 0.0f, 0.5f, -1.0f, kSegments, kMaterial);
  return m;
}

MeshData MeshFactory::Wheel() {
  MeshData m;
  constexpr int kSegments = 24;
  RingX(m, -0.5f, 0.5f, 0.5f, 0.5f, kSegments, kTyre);
  for (float side : {1.0f, -1.0f}) {
    DiscX(m, 0.5f * side, 0.34f, 0.5f, side, kSegments, kSidewall);
    // The rim sits a little inside the tyre's wall; six dark gaps make
    // spokes, so the wheel's turning shows.
    DiscX(m, 0.47f * side, 0.08f, 0.34f, side, kSegments, kRim, 6, kSpokeGap);
    DiscX(m, 0.49f * side, 0.0f, 0.08f, side, 8, kRim);
  }
  return m;
}

MeshData MeshFactory::Cone() {
  MeshData m;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, -0.44f, 0.5f}, kConeBase);
  // Rings about Y: built about X, then turned so X becomes Y.
  MeshData body;
  constexpr int kSegments = 18;
  const float y0 = -0.44f, y3 = 0.5f;
  const float r0 = 0.36f, r3 = 0.05f;
  // Radius on the straight line from r0 to r3: at y1 it is 0.36 - 0.31 * 0.39 / 0.94, about 0.23.
  // All three rings thus share one slope, so they meet without a step and their normals agree.
  auto radius = [&](float y) { return r0 + (r3 - r0) * (y - y0) / (y3 - y0); };
  const float y1 = -0.05f, y2 = 0.18f;
  RingX(body, y0, r0, y1, radius(y1), kSegments, kMaterial);
  RingX(body, y1, radius(y1), y2, radius(y2), kSegments, kConeBand);
  RingX(body, y2, radius(y2), y3, r3, kSegments, kMaterial);
  DiscX(body, y3, 0.0f, r3, 1.0f, kSegments, kMaterial);
  // (x, y, z) -> (y, x, -z) keeps the winding (a rotation, not a mirror).
  for (auto& v : body.vertices) {
    v.position = {v.position.y, v.position.x, -v.position.z};
    v.normal = {v.normal.y, v.normal.x, -v.normal.z};
  }
  // Swapping x and y and negating z is a rotation of determinant +1.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), body.vertices.begin(), body.vertices.end());
  for (auto i : body.indices) m.indices.push_back(base + i);
  return m;
}

MeshData MeshFactory::CarBody(const CarBodyLayout& l) {
  MeshData m;
  const float W = l.size.x, H = l.size.y, L = l.size.z;
  const glm::vec3 c = l.center;
  const float x0 = c.x - W * 0.5f, x1 = c.x + W * 0.5f;
  const float yb = c.y - H * 0.5f, yt = c.y + H * 0.5f;
  const float zr = c.z - L * 0.5f, zf = c.z + L * 0.5f;
  const float belt = yb + 0.52f * H;
  // The arch clears the wheel by 0.06 but stays at least 0.06 under the belt, so the slice above a
  // wheel keeps some thickness. With the default layout the belt is -0.25 + 0.624 = 0.374 and
  // archTop is min(0.31, 0.314) = 0.31.
  const float archTop = std::min(l.wheelTop + 0.06f, belt - 0.06f);
  const bool arches = archTop > yb + 0.02f;
  const float gap = l.wheelRadius + 0.07f;

  // The lower body in slices along Z: solid between the arches, raised over
  // the wheels; the nose and tail slices are chamfered.
  struct Slice {
    float z0, z1;
    bool arch;
  };
  std::vector<Slice> slices;
  const float ra0 = l.rearAxle - gap, ra1 = l.rearAxle + gap;
  const float fa0 = l.frontAxle - gap, fa1 = l.frontAxle + gap;
  // The cuts must run in strict order from tail to nose, or a slice would have no length or a
  // negative one; otherwise the body is one block. By default they fall at -2.1, -1.72, -0.88,
  // 0.88, 1.72 and 2.1.
  if (arches && zr < ra0 && ra1 < fa0 && fa1 < zf) {
    slices = {
        {zr, ra0, false}, {ra0, ra1, true}, {ra1, fa0, false}, {fa0, fa1, true}, {fa1, zf, false}};
  } else {
    slices = {{zr, zf, false}};
  }
  const float noseDrop = 0.08f * H, chin = 0.12f * H;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    const Slice& s = slices[i];
    const float bottom = s.arch ? archTop : yb;
    // Relies on the slices running from tail to nose; a single block is both and gets both
    // chamfers.
    const bool nose = i + 1 == slices.size(), tail = i == 0;
    const float topFront = nose ? belt - noseDrop : belt;
    const float topBack = tail ? belt - noseDrop * 0.6f : belt;
    const float botFront = nose ? bottom + chin : bottom;
    const float botBack = tail ? bottom + chin * 0.7f : bottom;
    const glm::vec3 b[4] = {
        {x0, botBack, s.z0}, {x1, botBack, s.z0}, {x1, botFront, s.z1}, {x0, botFront, s.z1}};
    const glm::vec3 t[4] = {
        {x0, topBack, s.z0}, {x1, topBack, s.z0}, {x1, topFront, s.z1}, {x0, topFront, s.z1}};
    // Each slice is a closed solid, so the ends of its neighbours form the front and rear walls of
    // an arch.
    m.AddHexahedron(b, t, kMaterial);
  }

  // Cabin: a frustum with glass set into its four sides.
  const float inB = 0.05f * W, inT = 0.15f * W;
  const glm::vec3 cb[4] = {{x0 + inB, belt, zr + 0.17f * L},
                           {x1 - inB, belt, zr + 0.17f * L},
                           {x1 - inB, belt, c.z + 0.20f * L},
                           {x0 + inB, belt, c.z + 0.20f * L}};
  const glm::vec3 ct[4] = {{x0 + inT, yt, zr + 0.27f * L},
                           {x1 - inT, yt, zr + 0.27f * L},
                           {x1 - inT, yt, c.z + 0.03f * L},
                           {x0 + inT, yt, c.z + 0.03f * L}};
  m.AddHexahedron(cb, ct, kMaterial);
  glm::vec3 cabinCentre{0.0f};
  for (int i = 0; i < 4; ++i) cabinCentre += cb[i] + ct[i];
  cabinCentre /= 8.0f;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const glm::vec3 a = cb[i], b = cb[j], cc = ct[j], d = ct[i];
    const glm::vec3 out = glm::normalize((a + b + cc + d) * 0.25f - cabinCentre);
    const float u0 = 0.07f, u1 = 0.93f, v0 = 0.10f, v1 = 0.86f;
    // Lifts the glass 12 mm off the cabin side; in the same plane the two would fight for depth.
    const glm::vec3 push = out * 0.012f;
    Face(m, Bilerp(a, b, cc, d, u0, v0) + push, Bilerp(a, b, cc, d, u1, v0) + push,
         Bilerp(a, b, cc, d, u1, v1) + push, Bilerp(a, b, cc, d, u0, v1) + push, out, kGlass);
  }

  // Lamps, grille and bumpers on the nose and tail faces.
  const float lampLo = belt - noseDrop - 0.16f * H, lampHi = belt - noseDrop - 0.04f * H;
  const float f = zf + 0.006f, r = zr - 0.006f;
  for (float side : {-1.0f, 1.0f}) {
    // The outer edge comes first on both sides, so the two lamps are listed with opposite
    // windings; Face settles that from its outward vector.
    const float xa = c.x + side * (W * 0.5f - 0.06f * W), xb = c.x + side * (W * 0.5f - 0.24f * W);
    Face(m, {xa, lampLo, f}, {xb, lampLo, f}, {xb, lampHi, f}, {xa, lampHi, f}, {0, 0, 1},
         kHeadlamp);
    const float tLo = belt - 0.6f * noseDrop - 0.13f * H, tHi = belt - 0.6f * noseDrop - 0.03f * H;
    Face(m, {xa, tLo, r}, {xb, tLo, r}, {xb, tHi, r}, {xa, tHi, r}, {0, 0, -1}, kTaillamp);
  }
  // The grille's half-width of 0.22 W stops short of the lamps' inner edges at 0.26 W.
  const float gx = W * 0.22f;
  Face(m, {c.x - gx, lampLo, f}, {c.x + gx, lampLo, f}, {c.x + gx, lampHi, f},
       {c.x - gx, lampHi, f}, {0, 0, 1}, kTrim);
  // Spans the chamfer's lower edge: at the default height of 1.2 the bumper runs from 0.072 to
  // 0.264 above yb, and the nose edge lies at 0.144.
  const float bumpLo = yb + chin * 0.5f, bumpHi = yb + chin + 0.1f * H;
  m.AddBox({x0 + 0.02f, bumpLo, zf - 0.12f}, {x1 - 0.02f, bumpHi, zf + 0.05f}, kTrim);
  m.AddBox({x0 + 0.02f, bumpLo, zr - 0.05f}, {x1 - 0.02f, bumpHi, zr + 0.12f}, kTrim);
  // Dark wells inside the arches so the body does not look hollow there.
  if (slices.size() > 1) {
    for (float axle : {l.rearAxle, l.frontAxle})
      m.AddBox({x0 + 0.08f, archTop - 0.02f, axle - gap}, {x1 - 0.08f, archTop, axle + gap}, kTrim);
  }
  return m;
}

}  // namespace cs
