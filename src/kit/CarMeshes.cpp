/*
 * Builds the car's geometry from numbers alone. Body takes most of its measures as fractions of
 * the layout's width, height and length and puts the parts together in turn: a lower hull in
 * slices along Z, a tapered cabin on top of it, thin faces for glass and lamps, and trim boxes.
 * The axles and the wheel height decide only whether and where the hull is raised into arches.
 * Wheel needs no layout and comes out at unit size.
 */
#include "kit/CarMeshes.h"

#include <algorithm>
#include <vector>

namespace curbside {

namespace {

constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 0.0f};
constexpr glm::vec4 kSidewall{0.11f, 0.11f, 0.12f, 0.0f};
constexpr glm::vec4 kRim{0.78f, 0.79f, 0.82f, 0.0f};
constexpr glm::vec4 kSpokeGap{0.16f, 0.16f, 0.18f, 0.0f};
constexpr glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 0.0f};
constexpr glm::vec4 kTrim{0.11f, 0.11f, 0.12f, 0.0f};
constexpr glm::vec4 kHeadlamp{1.0f, 0.97f, 0.86f, 2.0f};
constexpr glm::vec4 kTaillamp{0.95f, 0.08f, 0.05f, 2.0f};

glm::vec3 Bilerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 float u, float v) {
  // a-b along u at v = 0, d-c along u at v = 1.
  return glm::mix(glm::mix(a, b, u), glm::mix(d, c, u), v);
}

}  // namespace

cs::MeshData CarMeshes::Body(const CarBodyLayout& l) {
  cs::MeshData m;
  const float W = l.size.x, H = l.size.y, L = l.size.z;
  const glm::vec3 c = l.center;
  const float x0 = c.x - W * 0.5f, x1 = c.x + W * 0.5f;
  const float yb = c.y - H * 0.5f, yt = c.y + H * 0.5f;
  const float zr = c.z - L * 0.5f, zf = c.z + L * 0.5f;
  // The hull ends and the cabin starts at this height. For the default layout yb is -0.25 and the
  // belt is 0.374.
  const float belt = yb + 0.52f * H;
  // The roof of an arch clears the wheel by 6 cm but stays 6 cm under the belt, so a raised slice
  // keeps some thickness. By default that is min(0.31, 0.314) = 0.31.
  const float archTop = std::min(l.wheelTop + 0.06f, belt - 0.06f);
  // CarBodyLayout::WithoutWheels puts wheelTop a metre under the body, so archTop falls 0.94 below
  // yb and no arch is cut.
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
  // Both openings must lie inside the body and apart from each other, or a slice would have no
  // length or a negative one; failing that, the hull is a single block. By default the cuts are at
  // -1.72, -0.88, 0.88 and 1.72, between ends at -2.1 and 2.1.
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
    // A lone slice is both nose and tail and is chamfered at both ends. An arch slice is neither,
    // so its roof stays level.
    const bool nose = i + 1 == slices.size(), tail = i == 0;
    const float topFront = nose ? belt - noseDrop : belt;
    const float topBack = tail ? belt - noseDrop * 0.6f : belt;
    const float botFront = nose ? bottom + chin : bottom;
    const float botBack = tail ? bottom + chin * 0.7f : bottom;
    const glm::vec3 b[4] = {
        {x0, botBack, s.z0}, {x1, botBack, s.z0}, {x1, botFront, s.z1}, {x0, botFront, s.z1}};
    const glm::vec3 t[4] = {
        {x0, topBack, s.z0}, {x1, topBack, s.z0}, {x1, topFront, s.z1}, {x0, topFront, s.z1}};
    m.AddHexahedron(b, t, cs::MeshData::kMaterial);
  }

  // Cabin: a frustum with glass set into its four sides.
  const float inB = 0.05f * W, inT = 0.15f * W;
  // Base corner i lies under roof corner i; the glass loop needs this order to build side i from
  // corners i and i + 1.
  const glm::vec3 cb[4] = {{x0 + inB, belt, zr + 0.17f * L},
                           {x1 - inB, belt, zr + 0.17f * L},
                           {x1 - inB, belt, c.z + 0.20f * L},
                           {x0 + inB, belt, c.z + 0.20f * L}};
  const glm::vec3 ct[4] = {{x0 + inT, yt, zr + 0.27f * L},
                           {x1 - inT, yt, zr + 0.27f * L},
                           {x1 - inT, yt, c.z + 0.03f * L},
                           {x0 + inT, yt, c.z + 0.03f * L}};
  m.AddHexahedron(cb, ct, cs::MeshData::kMaterial);
  glm::vec3 cabinCentre{0.0f};
  for (int i = 0; i < 4; ++i) cabinCentre += cb[i] + ct[i];
  cabinCentre /= 8.0f;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const glm::vec3 a = cb[i], b = cb[j], cc = ct[j], d = ct[i];
    // Points from the cabin's middle to the side's middle. It is both the pane's normal and the
    // direction of the 12 mm push, without which glass and paint would share a plane and flicker.
    const glm::vec3 out = glm::normalize((a + b + cc + d) * 0.25f - cabinCentre);
    const float u0 = 0.07f, u1 = 0.93f, v0 = 0.10f, v1 = 0.86f;
    const glm::vec3 push = out * 0.012f;
    m.AddFace(Bilerp(a, b, cc, d, u0, v0) + push, Bilerp(a, b, cc, d, u1, v0) + push,
              Bilerp(a, b, cc, d, u1, v1) + push, Bilerp(a, b, cc, d, u0, v1) + push, out, kGlass);
  }

  // Lamps, grille and bumpers on the nose and tail faces.
  const float lampLo = belt - noseDrop - 0.16f * H, lampHi = belt - noseDrop - 0.04f * H;
  const float f = zf + 0.006f, r = zr - 0.006f;
  for (float side : {-1.0f, 1.0f}) {
    // Each lamp covers 0.26 W to 0.44 W from the centre line, which leaves 0.04 W between it and
    // the grille's edge at 0.22 W.
    const float xa = c.x + side * (W * 0.5f - 0.06f * W), xb = c.x + side * (W * 0.5f - 0.24f * W);
    m.AddFace({xa, lampLo, f}, {xb, lampLo, f}, {xb, lampHi, f}, {xa, lampHi, f}, {0, 0, 1},
              kHeadlamp);
    const float tLo = belt - 0.6f * noseDrop - 0.13f * H, tHi = belt - 0.6f * noseDrop - 0.03f * H;
    m.AddFace({xa, tLo, r}, {xb, tLo, r}, {xb, tHi, r}, {xa, tHi, r}, {0, 0, -1}, kTaillamp);
  }
  const float gx = W * 0.22f;
  m.AddFace({c.x - gx, lampLo, f}, {c.x + gx, lampLo, f}, {c.x + gx, lampHi, f},
            {c.x - gx, lampHi, f}, {0, 0, 1}, kTrim);
  // From 0.06 H to 0.22 H above the underside: this hides the nose's chamfered lower edge at 0.12
  // H and stays below the headlamps, which start at 0.28 H.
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

cs::MeshData CarMeshes::Wheel() {
  cs::MeshData m;
  constexpr int kSegments = 24;
  // The parts on each side meet at radii 0.34 and 0.08, so sidewall, rim and hub cover the wheel's
  // end without overlapping.
  m.AddRingX(-0.5f, 0.5f, 0.5f, 0.5f, kSegments, kTyre);
  for (float side : {1.0f, -1.0f}) {
    m.AddDiscX(0.5f * side, 0.34f, 0.5f, side, kSegments, kSidewall);
    // The rim sits a little inside the tyre's wall; six dark gaps make
    // spokes, so the wheel's turning shows.
    m.AddDiscX(0.47f * side, 0.08f, 0.34f, side, kSegments, kRim, 6, kSpokeGap);
    m.AddDiscX(0.49f * side, 0.0f, 0.08f, side, 8, kRim);
  }
  return m;
}

}  // namespace curbside
