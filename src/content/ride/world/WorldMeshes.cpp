/*
 * Builds the ride's scenery as meshes made from code: road and ground, roadside props, skylines,
 * vehicles and pickups. The road and ground write their vertex arrays directly through groundQuad,
 * while nearly everything else places primitive shapes with matrices and merges them in a
 * MeshBuilder. Random layouts draw from a locally seeded Lcg, so the number and order of draws are
 * part of the layout, and an extra draw shifts whatever follows it. Window glow, lamp heads and
 * vehicle lights go into meshes of their own, apart from the bodies they belong to. Paired meshes
 * share positions by repeating the same loops and constants, so both sides of a pair must change
 * together.
 */
#include "content/ride/world/WorldMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

using glm::vec3;
using glm::vec4;

// A small deterministic generator, so each block's layout is the same on every run.
class Lcg {
  public:
    // Multiplying and offsetting spreads neighbouring seeds apart before the first draw. The
    // arithmetic wraps modulo 2^32, which is well defined for unsigned values, and seed 0 still
    // gives a non-zero state (12345).
    explicit Lcg(std::uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    float next() {
        s_ = s_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits discards the weakest bits of this kind of generator and leaves
        // 24, which a float holds exactly. Dividing by 2^24 gives a result from 0 up to but not
        // including 1.
        return static_cast<float>(s_ >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
    // Since next() stays below 1, p = 1 always succeeds and p = 0 never does. Either way one draw
    // is used up.
    bool chance(float p) { return next() < p; }

  private:
    std::uint32_t s_;
};

glm::mat4 at(vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}
// glm multiplies the new transform on the right, so a shape is first turned about its own origin
// and then moved to p. The yaw therefore never swings it away from its place.
glm::mat4 at(vec3 p, float yawDegrees) {
    return glm::rotate(at(p), glm::radians(yawDegrees), vec3(0, 1, 0));
}
// The scale is applied before whatever m already does, so a shape stretches about its own origin
// and its position in m stays unscaled.
glm::mat4 scaled(glm::mat4 m, vec3 s) {
    return glm::scale(m, s);
}

vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}
// t is not clamped. With both colours opaque the alpha stays 1 for every t.
vec4 mix(vec4 a, vec4 b, float t) {
    return a + (b - a) * t;
}

// The box is centred on pos, which is why callers lift it by half its height to stand it on the
// ground.
void addBox(eng::MeshBuilder& mb, vec3 size, vec4 color, vec3 pos, float yaw = 0.0f) {
    mb.add(*eng::MeshBuilder::box(size, color), at(pos, yaw));
}

// Stands in for a mesh builder where only a roadside set's random draws are wanted (the places
// of its single rocks, which the scene needs at once, while the set's mesh can wait until it is
// drawn): every shape is one empty mesh and nothing is kept. The draws come in the same order as
// when the meshes are built, so the places are the same.
struct DrawsOnly {
    // Shared by every shape call and created on first use. It must not be null, because the set
    // builders dereference a shape's result at once.
    static std::shared_ptr<eng::Mesh> none() {
        static const auto empty = std::make_shared<eng::Mesh>();
        return empty;
    }
    static std::shared_ptr<eng::Mesh> box(vec3, vec4) { return none(); }
    static std::shared_ptr<eng::Mesh> cylinder(float, float, int, vec4) { return none(); }
    static std::shared_ptr<eng::Mesh> cone(float, float, int, vec4) { return none(); }
    static std::shared_ptr<eng::Mesh> sphere(float, int, int, vec4) { return none(); }
    // Returning *this lets chained calls such as the roof triangles in house compile for this type
    // as they do for the real builder.
    DrawsOnly& add(const eng::Mesh&, const glm::mat4&) { return *this; }
    DrawsOnly& triangle(vec3, vec3, vec3, vec4) { return *this; }
    std::shared_ptr<eng::Mesh> build(const std::string&) { return none(); }
    std::shared_ptr<eng::Mesh> build() { return none(); }
};

// A box of `size` at `pos`, turned by `yaw` degrees.
template <class B>
void putBox(B& mb, vec3 size, vec4 color, vec3 pos, float yaw = 0.0f) {
    // The shape is a static member of B, so the same call serves a real builder and DrawsOnly. The
    // temporary pointer lives until the end of the statement, which keeps the mesh alive while add
    // reads it.
    mb.add(*B::box(size, color), at(pos, yaw));
}

// ---- roadside pieces ----

template <class B>
void tree(B& mb, vec3 p, float h, vec4 leaves, vec4 trunk) {
    // The parts overlap so that no gap shows between them. For h = 6 the trunk spans 0 to 2.4, the
    // lower cone 1.95 to 5.25 and the upper cone 3.75 to 6.45, so the tip ends a little above h.
    mb.add(*B::cylinder(0.25f * h / 6.0f + 0.1f, h * 0.4f, 6, trunk), at(p + vec3(0, h * 0.2f, 0)));
    mb.add(*B::cone(h * 0.32f, h * 0.55f, 7, leaves), at(p + vec3(0, h * 0.6f, 0)));
    mb.add(*B::cone(h * 0.24f, h * 0.45f, 7, leaves * 1.1f), at(p + vec3(0, h * 0.85f, 0)));
}

// The crown's radius of 0.32h about a centre at 0.68h puts its top exactly at h. Its underside at
// 0.36h swallows the end of the trunk, which stops at 0.5h.
template <class B>
void roundTree(B& mb, vec3 p, float h, vec4 leaves, vec4 trunk) {
    mb.add(*B::cylinder(0.22f, h * 0.5f, 6, trunk), at(p + vec3(0, h * 0.25f, 0)));
    mb.add(*B::sphere(h * 0.32f, 4, 7, leaves), at(p + vec3(0, h * 0.68f, 0)));
}

// Three stacked cones, each starting 0.22h higher and 0.07h narrower than the one below. Each snow
// cap is centred 0.1h above its cone's centre, and its base, at 0.55r, is slightly wider than the
// cone is at that height (0.5r), so the snow lies outside the needles instead of being hidden in
// them.
template <class B>
void pine(B& mb, vec3 p, float h, bool snowy) {
    const vec4 trunk = rgb(0.35f, 0.24f, 0.16f);
    const vec4 needles = rgb(0.12f, 0.32f, 0.2f);
    const vec4 snow = rgb(0.95f, 0.97f, 1.0f);
    mb.add(*B::cylinder(0.2f, h * 0.3f, 6, trunk), at(p + vec3(0, h * 0.15f, 0)));
    for (int i = 0; i < 3; ++i) {
        const float y = h * (0.3f + 0.22f * static_cast<float>(i));
        const float r = h * (0.3f - 0.07f * static_cast<float>(i));
        mb.add(*B::cone(r, h * 0.35f, 7, needles), at(p + vec3(0, y + h * 0.17f, 0)));
        if (snowy)
            mb.add(*B::cone(r * 0.55f, h * 0.2f, 7, snow), at(p + vec3(0, y + h * 0.27f, 0)));
    }
}

// Only the heights follow h; thickness and arm reach are fixed. Each side arm is an upright
// cylinder joined to the stem by a flat box near its lower end. The two arms sit at different
// heights, so the plant is not symmetrical.
template <class B>
void cactus(B& mb, vec3 p, float h) {
    const vec4 green = rgb(0.3f, 0.55f, 0.3f);
    mb.add(*B::cylinder(0.35f, h, 7, green), at(p + vec3(0, h * 0.5f, 0)));
    mb.add(*B::cylinder(0.22f, h * 0.35f, 6, green), at(p + vec3(0.75f, h * 0.6f, 0)));
    putBox(mb, {0.75f, 0.35f, 0.35f}, green, p + vec3(0.4f, h * 0.45f, 0));
    mb.add(*B::cylinder(0.2f, h * 0.3f, 6, green), at(p + vec3(-0.7f, h * 0.5f, 0)));
    putBox(mb, {0.7f, 0.3f, 0.3f}, green, p + vec3(-0.38f, h * 0.36f, 0));
}

// A wall box with a thin roof slab and one grid of windows. With a null glow every window goes
// into mb and no random number is drawn. With a glow mesh each grid place costs one draw, and
// about 55 in 100 windows go there instead.
template <class B>
void building(B& mb, B* glow, vec3 p, vec3 size, vec4 wall, vec4 window, Lcg& rng) {
    putBox(mb, size, wall, p + vec3(0, size.y * 0.5f, 0));
    putBox(mb, {size.x * 0.9f, 0.5f, size.z * 0.9f}, wall * 0.8f, p + vec3(0, size.y + 0.25f, 0));
    // Rows of windows on the side that faces the road.
    const float face = p.x > 0 ? -1.0f : 1.0f;
    // A floor takes 3.2 units and a column 3, with at least one of each. A wall 20 high gives
    // 6.25, so 6 floors, with window centres from 1.8 to 17.8.
    const int floors = std::max(1, static_cast<int>(size.y / 3.2f));
    const int columns = std::max(1, static_cast<int>(size.z / 3.0f));
    for (int f = 0; f < floors; ++f) {
        for (int c = 0; c < columns; ++c) {
            // Drawn before the height test below, so a skipped window still uses its draw.
            const bool lit = glow && rng.chance(0.55f);
            const float y = 1.8f + 3.2f * static_cast<float>(f);
            // Matters only for a wall lower than 2.8 units, where the forced single floor would
            // put a window too close to the top.
            if (y > size.y - 1.0f) continue;
            const float z = -size.z * 0.5f + 1.5f + 3.0f * static_cast<float>(c);
            // The 0.1 thick pane is centred 0.03 outside the wall, so it stands out by 0.08 and
            // its back is sunk in. Faces lying in the same plane would flicker against each other.
            const vec3 wp = p + vec3(face * (size.x * 0.5f + 0.03f), y, z);
            if (lit) {
                putBox(*glow, {0.1f, 1.4f, 1.6f}, rgb(1.0f, 0.85f, 0.45f), wp);
            } else {
                putBox(mb, {0.1f, 1.4f, 1.6f}, window, wp);
            }
        }
    }
}

// Runs from z = 0 to length at a fixed x. Posts stand at 2, 7, 12 and so on, so when length is a
// multiple of 5 the spacing carries on unbroken into the next piece: with 100 the last post is at
// 97 and the next one at 102.
template <class B>
void fence(B& mb, float x, float length, vec4 wood) {
    for (float z = 2.0f; z < length; z += 5.0f)
        putBox(mb, {0.15f, 1.1f, 0.15f}, wood, {x, 0.55f, z});
    putBox(mb, {0.08f, 0.12f, length}, wood, {x, 0.85f, length * 0.5f});
    putBox(mb, {0.08f, 0.12f, length}, wood, {x, 0.45f, length * 0.5f});
}

// Walls of 6 by 3.5 by 8 carry a roof prism that is built around its own origin, then lifted by
// 3.5 and turned by the same yaw, so the two stay aligned. The roof reaches 0.4 past the side
// walls and 0.3 past the ends, and its ridge is 5.9 above p.
template <class B>
void house(B& mb, vec3 p, float yaw, vec4 wall, vec4 roof) {
    putBox(mb, {6.0f, 3.5f, 8.0f}, wall, p + vec3(0, 1.75f, 0), yaw);
    B r;
    const vec3 a(-3.4f, 0, -4.3f), b(3.4f, 0, -4.3f), c(0, 2.4f, -4.3f);
    const vec3 d(-3.4f, 0, 4.3f), e(3.4f, 0, 4.3f), f(0, 2.4f, 4.3f);
    // Two gable ends first, then two triangles for each slope. The corners of every triangle are
    // ordered so that (second - first) x (third - first) points outwards; swapping two of them
    // would turn that face inside out.
    r.triangle(a, c, b, roof).triangle(d, e, f, roof);
    r.triangle(a, d, f, roof).triangle(a, f, c, roof);
    r.triangle(b, c, f, roof).triangle(b, f, e, roof);
    mb.add(*r.build(), at(p + vec3(0, 3.5f, 0), yaw));
}

// Either side of the road, outside the rails, at distance `near`..`far`.
float sideX(Lcg& rng, float near, float far) {
    // Takes two draws, the distance first and then the side.
    const float x = rng.range(near, far);
    return rng.chance(0.5f) ? x : -x;
}

}  // namespace

// ---------------------------------------------------------------- road

namespace {

// A flat quad facing up from (x0, z0) to (x1, z1), its corner colours in the order
// (x0, z0), (x1, z0), (x0, z1), (x1, z1).
void groundQuad(eng::Mesh& m, float x0, float z0, float x1, float z1, const vec4 (&c)[4]) {
    // Taken before the corners are added, because the indices are relative to the first of them.
    // Each quad has four vertices of its own, so touching quads can differ in colour along their
    // common edge.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const vec3 corners[4] = {{x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1}};
    for (int k = 0; k < 4; ++k) {
        m.positions.push_back(corners[k]);
        m.normals.push_back({0, 1, 0});
        m.colors.push_back(c[k]);
        // Texture coordinates are the mesh's own x and z in units, so a texture runs on across
        // neighbouring quads without a break.
        m.uvs.push_back({corners[k].x, corners[k].z});
    }
    // Seen from above (+Y): (x0,z0) -> (x0,z1) -> (x1,z1) runs clockwise.
    m.indices.insert(m.indices.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
}

// A repeatable shade in -1..1 for a grid corner, the same for row 0 and row `rows` so that
// pieces laid end to end meet without a seam.
float cornerShade(std::uint32_t seed, int column, int row, int rows) {
    // Taking row modulo rows makes the last edge hash like the first: with 10 rows, row 10 gives
    // the same shade as row 0. rows must be at least 1, which both callers make sure of.
    std::uint32_t h = seed * 747796405u + static_cast<std::uint32_t>(column) * 2891336453u +
                      static_cast<std::uint32_t>(row % rows) * 2654435761u;
    // The shifts and multiplication scramble the plain sum above, which would otherwise step
    // evenly from corner to corner and could show as a pattern.
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    // Uses the low 16 bits: 0 maps to -1 and 65535 to 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

}  // namespace

// Lists the strips of one half, mirrors them for the other, sorts them from left to right and then
// lays each strip as a column of quads. The piece is centred on x = 0 and runs from z = 0 to
// length.
std::shared_ptr<eng::Mesh> WorldMeshes::roadSurface(float length) {
    // Strips across the 24 units from kerb to kerb, each with its colour; the lane lines are
    // dashed 5 on, 5 off. The markings are faces of their own rather than a texture: every
    // pixel of the road then only blends its corner colours, which is what llvmpipe draws fastest.
    struct Strip {
        float from, to;
        vec4 color;
        // A dashed strip is painted for the first half of each row and plain asphalt for the
        // second. A shaded strip gets the faint corner variation; the painted lines and the kerb
        // keep a flat colour.
        bool dashed, shaded;
    };
    const vec4 asphalt = rgb(0.27f, 0.28f, 0.30f), shoulder = rgb(0.36f, 0.35f, 0.33f);
    const vec4 kerb = rgb(0.75f, 0.72f, 0.65f), edge = rgb(0.95f, 0.95f, 0.92f);
    const vec4 dash = rgb(0.96f, 0.96f, 0.94f);
    std::vector<Strip> strips;
    auto side = [&](float sign) {
        // From the centre outwards on one side; mirrored for the other.
        std::vector<Strip> half = {
            {0.13f, 4.87f, asphalt, false, true}, {4.87f, 5.13f, dash, true, false},
            {5.13f, 10.1f, asphalt, false, true}, {10.1f, 10.4f, edge, false, false},
            {10.4f, 10.6f, asphalt, false, true}, {10.6f, 11.7f, shoulder, false, true},
            {11.7f, 12.0f, kerb, false, false}};
        for (auto& h : half) {
            // Negating alone would leave from greater than to, so the ends are swapped as well:
            // 4.87 to 5.13 becomes -5.13 to -4.87. groundQuad relies on x0 < x1 to face upwards.
            if (sign < 0) h = {-h.to, -h.from, h.color, h.dashed, h.shaded};
        }
        return half;
    };
    for (auto& h : side(-1.0f))
        strips.push_back(h);
    // The centre line straddles x = 0, so it belongs to neither half and is added once.
    strips.push_back({-0.13f, 0.13f, dash, true, false});
    for (auto& h : side(1.0f))
        strips.push_back(h);
    // Order matters because a strip's index is also its column of corner shades. Strip i uses
    // columns i and i + 1, so its right edge has the same shade offset as the left edge of strip i
    // + 1.
    std::sort(strips.begin(), strips.end(),
              [](const Strip& a, const Strip& b) { return a.from < b.from; });

    // Asphalt pieces 10 units long (the fog is worked out at their corners); a faint shade at
    // each corner breaks up the grey.
    constexpr float kPiece = 10.0f;
    // Rounds to whole rows and then stretches them to fit exactly. A length of 104 gives 10 rows
    // of 10.4, while a length of 4 would round to none and is raised to one row.
    const int rows = std::max(1, static_cast<int>(std::lround(length / kPiece)));
    const float step = length / static_cast<float>(rows);
    eng::Mesh m("road");
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const Strip& st = strips[i];
        const auto col = static_cast<int>(i);
        for (int r = 0; r < rows; ++r) {
            const float z0 = step * static_cast<float>(r), z1 = z0 + step;
            if (st.dashed) {
                // Half a row is painted and half is not, so rows of 10 give dashes of 5. The dash
                // length stretches along with step.
                const float mid = z0 + step * 0.5f;
                const vec4 on[4] = {st.color, st.color, st.color, st.color};
                groundQuad(m, st.from, z0, st.to, mid, on);
                const vec4 off[4] = {asphalt, asphalt, asphalt, asphalt};
                groundQuad(m, st.from, mid, st.to, z1, off);
                continue;
            }
            auto shade = [&](int c, int row) {
                if (!st.shaded) return st.color;
                // At most 0.025 up or down on each colour channel. Alpha is left alone.
                const float n = 0.025f * cornerShade(7, c, row, rows);
                return st.color + vec4(n, n, n, 0.0f);
            };
            // The corners must be in groundQuad's order: near left, near right, far left, far
            // right.
            const vec4 c[4] = {shade(col, r), shade(col + 1, r), shade(col, r + 1),
                               shade(col + 1, r + 1)};
            groundQuad(m, st.from, z0, st.to, z1, c);
        }
    }
    // groundQuad fills the arrays directly and does not mark the mesh, so it is done once here
    // after the last quad.
    m.markChanged();
    return std::make_shared<eng::Mesh>(std::move(m));
}

// Unlike the road, this piece is centred on the origin in both directions. Only the front and back
// edges match when pieces are laid end to end; the left and right edges take different shade
// columns.
std::shared_ptr<eng::Mesh> WorldMeshes::groundPiece(WorldEnv env, float width, float length) {
    // A grid of 20-unit cells whose corners are a little lighter or darker, tinted by the
    // environment's ground material.
    constexpr float kCell = 20.0f;
    const int columns = std::max(1, static_cast<int>(std::lround(width / kCell)));
    const int rows = std::max(1, static_cast<int>(std::lround(length / kCell)));
    const float cw = width / static_cast<float>(columns), cl = length / static_cast<float>(rows);
    // The shades are multipliers around 1: snow varies from 0.96 to 1.04, other ground from 0.88
    // to 1.12.
    const float spread = env == WorldEnv::Snow ? 0.04f : 0.12f;
    // Each environment gets its own seed and so its own pattern, which is the same for each piece
    // with the same rows and columns.
    const auto seed = 31u + static_cast<std::uint32_t>(env);
    auto shade = [&](int c, int r) {
        const float n = 1.0f + spread * cornerShade(seed, c, r, rows);
        return rgb(n, n, n);
    };
    eng::Mesh m("ground");
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const float x0 = -0.5f * width + cw * static_cast<float>(c);
            const float z0 = -0.5f * length + cl * static_cast<float>(r);
            const vec4 k[4] = {shade(c, r), shade(c + 1, r), shade(c, r + 1), shade(c + 1, r + 1)};
            groundQuad(m, x0, z0, x0 + cw, z0 + cl, k);
        }
    }
    m.markChanged();
    return std::make_shared<eng::Mesh>(std::move(m));
}

// Marker posts stand just outside the guard rails, this far apart along the road.
constexpr float kMarkerX = 13.9f;
// Used by both lampPosts and lampHeads, with the same start at a quarter of the spacing, so each
// reflector lands on its post. Posts stand at 2, 10, 18 and so on.
constexpr float kMarkerSpacing = 8.0f;

// Built along x = 0, so the caller moves it to the side of the road. Posts start at z = 1 and
// repeat every 4 units, so a length that is a multiple of 4 keeps the spacing even across pieces.
std::shared_ptr<eng::Mesh> WorldMeshes::guardRail(float length) {
    eng::MeshBuilder mb;
    const vec4 steel = rgb(0.72f, 0.74f, 0.78f);
    for (float z = 1.0f; z < length; z += 4.0f)
        addBox(mb, {0.15f, 0.9f, 0.15f}, steel * 0.8f, {0, 0.45f, z});
    addBox(mb, {0.12f, 0.35f, length}, steel, {0, 0.72f, length * 0.5f});
    return mb.build("guardRail");
}

// Lamps alternate sides, the first at -x, starting half a spacing in so that the gap across a
// joint is right when length is a multiple of spacing. spacing must be positive or the loop would
// not end.
std::shared_ptr<eng::Mesh> WorldMeshes::lampPosts(float length, float spacing) {
    eng::MeshBuilder mb;
    const vec4 pole = rgb(0.45f, 0.47f, 0.5f);
    int i = 0;
    for (float z = spacing * 0.5f; z < length; z += spacing, ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        mb.add(*eng::MeshBuilder::cylinder(0.14f, 8.0f, 6, pole), at({side * 13.2f, 4.0f, z}));
        // The arm spans 10.7 to 13.3 from the centre, from just past the pole at 13.2 inwards over
        // the road.
        addBox(mb, {2.6f, 0.15f, 0.2f}, pole, {side * 12.0f, 7.9f, z});
    }
    // Marker posts every few metres on both sides, white with a dark band: close-set things
    // at the road's edge are what make the speed readable.
    const vec4 white = rgb(0.93f, 0.93f, 0.9f);
    const vec4 band = rgb(0.12f, 0.12f, 0.13f);
    for (float z = kMarkerSpacing * 0.25f; z < length; z += kMarkerSpacing) {
        for (float side : {-1.0f, 1.0f}) {
            addBox(mb, {0.2f, 1.3f, 0.2f}, white, {side * kMarkerX, 0.65f, z});
            addBox(mb, {0.22f, 0.22f, 0.22f}, band, {side * kMarkerX, 1.05f, z});
        }
    }
    return mb.build("lampPosts");
}

// The lamp loop repeats the start, step and side rule of lampPosts, so both must be called with
// the same length and spacing for the heads to hang at the ends of the arms.
std::shared_ptr<eng::Mesh> WorldMeshes::lampHeads(float length, float spacing) {
    eng::MeshBuilder mb;
    int i = 0;
    for (float z = spacing * 0.5f; z < length; z += spacing, ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        addBox(mb, {0.9f, 0.2f, 0.45f}, rgb(1.0f, 0.93f, 0.7f), {side * 10.9f, 7.75f, z});
    }
    // The marker posts' reflectors, facing the traffic: amber on the right, red on the left.
    for (float z = kMarkerSpacing * 0.25f; z < length; z += kMarkerSpacing) {
        for (float side : {-1.0f, 1.0f}) {
            const vec4 glass = side > 0 ? rgb(1.0f, 0.6f, 0.1f) : rgb(1.0f, 0.15f, 0.1f);
            // At 0.24 wide the reflector stands out from the 0.2 post and the 0.22 band on all
            // sides, so neither hides it.
            addBox(mb, {0.24f, 0.14f, 0.24f}, glass, {side * kMarkerX, 1.2f, z});
        }
    }
    return mb.build("lampHeads");
}

// ---------------------------------------------------------------- roadside sets

namespace {

// The roadside set of one block, built with B (a mesh builder, or DrawsOnly for the draws alone).
template <class B>
BlockProps roadsideSet(WorldEnv env, float length, std::uint32_t seed) {
    // The environment is mixed into the seed, so blocks with the same seed still differ between
    // environments.
    Lcg rng(seed * 977u + static_cast<std::uint32_t>(env) * 131u);
    B mb;
    B glow;
    bool anyGlow = false;
    BlockProps out;
    // Boulders are only listed, not merged into the props mesh, because the scene places them as
    // single objects. The braces fix the order of the draws: distance, side, then z.
    auto boulders = [&](int n, float near, float far) {
        for (int i = 0; i < n; ++i)
            out.boulders.push_back({sideX(rng, near, far), 0.0f, rng.range(0.0f, length)});
    };

    switch (env) {
        case WorldEnv::Countryside: {
            fence(mb, 17.0f, length, rgb(0.55f, 0.4f, 0.25f));
            fence(mb, -17.0f, length, rgb(0.55f, 0.4f, 0.25f));
            for (int i = 0; i < 26; ++i) {
                const vec3 p(sideX(rng, 20.0f, 90.0f), 0, rng.range(0.0f, length));
                const vec4 leaves =
                    mix(rgb(0.25f, 0.55f, 0.2f), rgb(0.45f, 0.65f, 0.2f), rng.next());
                // The branch decides the species, but either way one height is drawn, so later
                // draws do not shift.
                if (rng.chance(0.5f)) {
                    roundTree(mb, p, rng.range(5.0f, 9.0f), leaves, rgb(0.4f, 0.28f, 0.18f));
                } else {
                    tree(mb, p, rng.range(6.0f, 10.0f), leaves * 0.85f, rgb(0.4f, 0.28f, 0.18f));
                }
            }
            // Low bushes between the rails and the fence at 17, sunk partly into the ground by
            // their centre height of 0.4.
            for (int i = 0; i < 10; ++i)
                mb.add(*B::sphere(rng.range(0.8f, 1.5f), 3, 6, rgb(0.3f, 0.5f, 0.22f)),
                       at({sideX(rng, 14.5f, 16.5f), 0.4f, rng.range(0.0f, length)}));
            // The house's draws happen only when there is a house, so its presence changes where
            // the bales and boulders end up. The range for z keeps it 20 units from both ends of
            // any block longer than 40.
            if (rng.chance(0.7f)) {
                const float x = sideX(rng, 40.0f, 70.0f);
                house(mb, {x, 0, rng.range(20.0f, length - 20.0f)}, rng.range(0.0f, 90.0f),
                      rgb(0.92f, 0.88f, 0.78f), rgb(0.7f, 0.25f, 0.2f));
            }
            // Bales are cylinders tipped 90 degrees about z so that they lie on their side. A
            // radius of 1 with the centre at height 1 rests them on the ground.
            for (int i = 0; i < 4; ++i)
                mb.add(*B::cylinder(1.0f, 1.2f, 8, rgb(0.85f, 0.75f, 0.4f)),
                       glm::rotate(at({sideX(rng, 22.0f, 45.0f), 1.0f, rng.range(0.0f, length)}),
                                   glm::radians(90.0f), vec3(0, 0, 1)));
            boulders(3, 15.0f, 30.0f);
            break;
        }
        case WorldEnv::Desert: {
            for (int i = 0; i < 18; ++i)
                cactus(mb, {sideX(rng, 16.0f, 80.0f), 0, rng.range(0.0f, length)},
                       rng.range(2.5f, 5.0f));
            for (int i = 0; i < 16; ++i)
                mb.add(*B::sphere(rng.range(0.4f, 0.9f), 3, 5, rgb(0.62f, 0.55f, 0.3f)),
                       at({sideX(rng, 14.0f, 60.0f), 0.2f, rng.range(0.0f, length)}));
            // Flat-topped hills. The lighter cap is 1.2 thick and centred 0.6 above the top, so it
            // sits exactly on it.
            for (int i = 0; i < 3; ++i) {
                const vec3 p(sideX(rng, 50.0f, 110.0f), 0, rng.range(0.0f, length));
                const float r = rng.range(8.0f, 16.0f), h = rng.range(8.0f, 18.0f);
                mb.add(*B::cylinder(r, h, 7, rgb(0.78f, 0.45f, 0.28f)),
                       at(p + vec3(0, h * 0.5f, 0)));
                mb.add(*B::cylinder(r * 0.85f, 1.2f, 7, rgb(0.86f, 0.55f, 0.35f)),
                       at(p + vec3(0, h + 0.6f, 0)));
            }
            boulders(5, 14.0f, 40.0f);
            break;
        }
        case WorldEnv::City:
        case WorldEnv::Night: {
            const bool night = env == WorldEnv::Night;
            // Stays null in the city, which sends all windows to mb and skips the lit-or-dark
            // draws in building.
            B* g = night ? &glow : nullptr;
            anyGlow = WorldMeshes::hasWindows(env);
            // Pavement strips and buildings on both sides.
            for (float side : {-1.0f, 1.0f}) {
                putBox(mb, {6.0f, 0.25f, length},
                       night ? rgb(0.3f, 0.3f, 0.32f) : rgb(0.68f, 0.66f, 0.62f),
                       {side * 16.0f, 0.12f, length * 0.5f});
                float z = rng.range(0.0f, 6.0f);
                // The test is on where a building starts, so the last one may reach past the end
                // of the block.
                while (z < length) {
                    const float depth = rng.range(10.0f, 22.0f);
                    const float width = rng.range(10.0f, 18.0f);
                    const float height = night ? rng.range(6.0f, 20.0f) : rng.range(10.0f, 55.0f);
                    const vec4 wall =
                        night ? mix(rgb(0.2f, 0.2f, 0.27f), rgb(0.3f, 0.28f, 0.32f), rng.next())
                              : mix(rgb(0.62f, 0.6f, 0.58f), rgb(0.85f, 0.78f, 0.66f), rng.next());
                    const vec4 window = night ? rgb(0.1f, 0.12f, 0.18f) : rgb(0.35f, 0.45f, 0.55f);
                    // Adding half the width keeps the wall that faces the road at 20 units
                    // whatever the width: a building 10 wide is centred at 25. The width runs
                    // across the road, the depth along it.
                    building(mb, g, {side * (20.0f + width * 0.5f), 0, z + depth * 0.5f},
                             {width, height, depth}, wall, window, rng);
                    z += depth + rng.range(1.0f, 5.0f);
                }
                // Trees stand at height 0.25, level with the top of the pavement, which covers 13
                // to 19 units from the centre. They use no random draws.
                for (float tz = 8.0f; tz < length; tz += 20.0f)
                    roundTree(mb, {side * 14.5f, 0.25f, tz}, 4.5f,
                              night ? rgb(0.1f, 0.22f, 0.12f) : rgb(0.3f, 0.55f, 0.25f),
                              rgb(0.35f, 0.25f, 0.18f));
            }
            break;
        }
        case WorldEnv::Snow: {
            for (int i = 0; i < 30; ++i)
                pine(mb, {sideX(rng, 16.0f, 90.0f), 0, rng.range(0.0f, length)},
                     rng.range(6.0f, 12.0f), true);
            // Snow drifts are spheres centred at ground level and flattened to 0.45 of their
            // height, so a radius of 2.5 shows as a mound about 1.1 high.
            for (int i = 0; i < 14; ++i)
                mb.add(*B::sphere(rng.range(1.0f, 2.5f), 3, 7, rgb(0.95f, 0.97f, 1.0f)),
                       scaled(at({sideX(rng, 14.0f, 50.0f), 0.0f, rng.range(0.0f, length)}),
                              {1.0f, 0.45f, 1.0f}));
            boulders(3, 15.0f, 30.0f);
            break;
        }
    }
    out.lit = mb.build("props");
    // Without windows out.glow keeps its default value and the empty builder is dropped.
    if (anyGlow) out.glow = glow.build("windows");
    return out;
}

}  // namespace

// The boulders are returned as places beside the meshes, so the props mesh does not contain them.
BlockProps WorldMeshes::blockProps(WorldEnv env, float length, std::uint32_t seed) {
    return roadsideSet<eng::MeshBuilder>(env, length, seed);
}

// Runs the whole set even though only the list is wanted, because the boulders are drawn after
// everything else and their places depend on all the draws before them. City and night blocks have
// none, so the list is empty there.
std::vector<glm::vec3> WorldMeshes::boulderPlaces(WorldEnv env, float length, std::uint32_t seed) {
    return roadsideSet<DrawsOnly>(env, length, seed).boulders;
}

std::shared_ptr<eng::Mesh> WorldMeshes::boulder(WorldEnv env) {
    vec4 c = rgb(0.55f, 0.53f, 0.5f);
    if (env == WorldEnv::Desert) c = rgb(0.72f, 0.45f, 0.3f);
    if (env == WorldEnv::Snow) c = rgb(0.6f, 0.62f, 0.68f);
    eng::MeshBuilder mb;
    // Flattening a radius of 1.3 to 0.8 and centring it at 0.6 buries the underside. The stone
    // then reaches from about -0.44 to 1.64, so no gap shows where it meets the ground.
    mb.add(*eng::MeshBuilder::sphere(1.3f, 3, 6, c), scaled(at({0, 0.6f, 0}), {1.4f, 0.8f, 1.0f}));
    mb.add(*eng::MeshBuilder::sphere(0.8f, 3, 5, c * 0.9f), at({1.3f, 0.4f, 0.4f}));
    return mb.build("boulder");
}

// ---------------------------------------------------------------- sky backdrops

std::shared_ptr<eng::Mesh> WorldMeshes::backdrop(WorldEnv env, float radius) {
    eng::MeshBuilder mb;
    // Seeded by the environment alone, so each environment has one fixed skyline.
    Lcg rng(101 + static_cast<std::uint32_t>(env));
    const int n = 64;
    for (int i = 0; i < n; ++i) {
        // Each of the 64 slots is shifted by up to 0.6 of a step, so neighbours stay between 0.4
        // and 1.6 steps apart and never change order.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + rng.range(0.0f, 0.6f)) /
                        static_cast<float>(n);
        const float r = radius * rng.range(0.92f, 1.0f);
        const vec3 p(std::sin(a) * r, 0, std::cos(a) * r);
        // The angle is measured from +z, so the same angle as a yaw turns a shape's z axis along
        // the line from the centre. Its flat side then faces the viewer in the middle.
        const float yaw = glm::degrees(a);
        switch (env) {
            case WorldEnv::Countryside: {
                const float w = rng.range(50.0f, 90.0f), h = rng.range(18.0f, 45.0f);
                // A unit sphere stretched into a hill. Its centre is at ground level, so only the
                // upper half shows.
                mb.add(*eng::MeshBuilder::sphere(
                           1.0f, 4, 8,
                           mix(rgb(0.45f, 0.6f, 0.5f), rgb(0.55f, 0.68f, 0.7f), rng.next())),
                       scaled(at(p), {w, h, w * 0.6f}));
                break;
            }
            case WorldEnv::Desert: {
                const float w = rng.range(30.0f, 70.0f), h = rng.range(15.0f, 40.0f);
                const vec4 c = mix(rgb(0.8f, 0.55f, 0.4f), rgb(0.88f, 0.7f, 0.55f), rng.next());
                addBox(mb, {w, h, w * 0.5f}, c, p + vec3(0, h * 0.5f, 0), yaw);
                break;
            }
            case WorldEnv::City: {
                for (int k = 0; k < 3; ++k) {
                    const float w = rng.range(12.0f, 28.0f), h = rng.range(25.0f, 90.0f);
                    const vec4 c =
                        mix(rgb(0.55f, 0.6f, 0.68f), rgb(0.65f, 0.68f, 0.74f), rng.next());
                    addBox(mb, {w, h, w}, c,
                           p + vec3(rng.range(-15.0f, 15.0f), h * 0.5f, rng.range(-15.0f, 15.0f)),
                           yaw);
                }
                break;
            }
            case WorldEnv::Snow: {
                const float w = rng.range(40.0f, 80.0f), h = rng.range(50.0f, 110.0f);
                mb.add(*eng::MeshBuilder::cone(w, h, 6, rgb(0.55f, 0.62f, 0.75f)),
                       at(p + vec3(0, h * 0.5f, 0), yaw));
                // The cap is the top 42 percent of the mountain's own shape, raised by 0.5. With h
                // = 100 it spans 58.5 to 100.5, and the small lift keeps it just outside the rock
                // it covers.
                mb.add(*eng::MeshBuilder::cone(w * 0.42f, h * 0.42f, 6, rgb(0.96f, 0.97f, 1.0f)),
                       at(p + vec3(0, h * 0.79f + 0.5f, 0), yaw));
                break;
            }
            case WorldEnv::Night: {
                for (int k = 0; k < 3; ++k) {
                    const float w = rng.range(12.0f, 28.0f), h = rng.range(20.0f, 80.0f);
                    addBox(mb, {w, h, w}, rgb(0.07f, 0.07f, 0.12f),
                           p + vec3(rng.range(-15.0f, 15.0f), h * 0.5f, rng.range(-15.0f, 15.0f)),
                           yaw);
                }
                break;
            }
        }
    }
    return mb.build("backdrop");
}

std::shared_ptr<eng::Mesh> WorldMeshes::backdropGlow(WorldEnv env, float radius) {
    // Environments without a glow get a null pointer, which the caller has to allow for.
    if (!hasBackdropGlow(env)) return nullptr;
    eng::MeshBuilder mb;
    Lcg rng(202);
    // Lit windows of the far skyline, and the moon.
    for (int i = 0; i < 900; ++i) {
        const float a = rng.range(0.0f, glm::two_pi<float>());
        // Nearer than the skyline, whose shapes are centred at 0.92 of the radius or more, so the
        // lights are drawn in front of the dark buildings instead of inside them.
        const float r = radius * 0.9f;
        const vec3 p(std::sin(a) * r, rng.range(3.0f, 45.0f), std::cos(a) * r);
        addBox(mb, {2.0f, 1.2f, 2.0f}, rgb(1.0f, 0.82f, 0.45f), p, glm::degrees(a));
    }
    // The moon's direction has a length of about 0.9, so it lies nearer than the stars at 0.95 and
    // covers those behind it.
    mb.add(*eng::MeshBuilder::sphere(22.0f, 6, 12, rgb(0.95f, 0.95f, 0.85f), false),
           at({-radius * 0.35f, radius * 0.35f, radius * 0.75f}));
    for (int i = 0; i < 220; ++i) {
        const float a = rng.range(0.0f, glm::two_pi<float>());
        // Radians above the horizon, about 7 to 69 degrees, which leaves out both the horizon and
        // the point straight overhead.
        const float e = rng.range(0.12f, 1.2f);
        // A unit direction: cos(e) shrinks the circle as the star climbs, so every star ends up at
        // the same distance.
        const vec3 p(std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e));
        addBox(mb, glm::vec3(rng.range(0.8f, 1.8f)), rgb(0.9f, 0.92f, 1.0f), p * radius * 0.95f);
    }
    return mb.build("backdropGlow");
}

// ---------------------------------------------------------------- vehicles

VehicleModel WorldMeshes::vehicle(VehicleShape shape, glm::vec4 paint) {
    // The model stands on y = 0 with its front towards +z and its middle at the origin. Body and
    // lights are filled in by the chosen shape, and the wheel is built once and placed by
    // wheelPositions, so it can turn apart from the body.
    VehicleModel m;
    eng::MeshBuilder body;
    eng::MeshBuilder lights;
    const vec4 glass = rgb(0.16f, 0.2f, 0.28f);
    const vec4 trim = rgb(0.14f, 0.14f, 0.15f);
    const vec4 chrome = rgb(0.78f, 0.8f, 0.82f);
    // Defaults that each shape overrides before adding boxes. The wheel code after the switch
    // reads the final values.
    float w = 1.85f, len = 4.4f, wheelR = 0.36f;
    float wheelInset = 0.75f;
    bool sixWheels = false;

    // Holds w and wheelR by reference, so a case must set them before the call. cabinFront and
    // cabinBack are z positions, not lengths: 0.75 and -1.1 make a cabin 1.85 long centred at
    // -0.175.
    auto carBody = [&](float bodyH, float cabinH, float cabinFront, float cabinBack,
                       float bodyLen) {
        // The underside sits just below the top of the wheel's radius: 0.324 for a radius of 0.36.
        // A sedan is then 0.324 + 0.7 + 0.6 = 1.624 high.
        const float y0 = wheelR * 0.9f;
        addBox(body, {w, bodyH, bodyLen}, paint, {0, y0 + bodyH * 0.5f, 0});
        addBox(body, {w * 0.92f, cabinH, cabinFront - cabinBack}, glass,
               {0, y0 + bodyH + cabinH * 0.5f, (cabinFront + cabinBack) * 0.5f});
        // Pillars and roof in paint, so the glass reads as windows.
        addBox(body, {w * 0.94f, 0.1f, cabinFront - cabinBack + 0.05f}, paint,
               {0, y0 + bodyH + cabinH, (cabinFront + cabinBack) * 0.5f});
        // The pillars are slightly wider than the glass (0.95 against 0.92 of w), so they stand
        // out of it. The middle one splits the side window.
        for (float z : {cabinFront, cabinBack, (cabinFront + cabinBack) * 0.5f})
            addBox(body, {w * 0.95f, cabinH, 0.14f}, paint, {0, y0 + bodyH + cabinH * 0.5f, z});
        addBox(body, {w + 0.04f, 0.22f, 0.3f}, trim, {0, y0 + 0.1f, bodyLen * 0.5f});
        addBox(body, {w + 0.04f, 0.22f, 0.3f}, trim, {0, y0 + 0.1f, -bodyLen * 0.5f});
        for (float s : {-1.0f, 1.0f}) {
            addBox(lights, {0.38f, 0.16f, 0.06f}, rgb(1.0f, 0.97f, 0.8f),
                   {s * (w * 0.5f - 0.3f), y0 + bodyH * 0.65f, bodyLen * 0.5f + 0.02f});
            addBox(lights, {0.34f, 0.16f, 0.06f}, rgb(0.95f, 0.1f, 0.08f),
                   {s * (w * 0.5f - 0.28f), y0 + bodyH * 0.7f, -bodyLen * 0.5f - 0.02f});
        }
        m.size = {w, y0 + bodyH + cabinH, bodyLen};
    };

    switch (shape) {
        case VehicleShape::Hatchback:
            w = 1.75f, len = 3.8f;
            carBody(0.72f, 0.62f, 0.55f, -1.6f, len);
            break;
        case VehicleShape::Sedan:
        case VehicleShape::Taxi:
            w = 1.85f, len = 4.6f;
            carBody(0.7f, 0.6f, 0.75f, -1.1f, len);
            if (shape == VehicleShape::Taxi) {
                // 0.7 and 0.6 repeat the body and cabin heights given to carBody above, so they
                // have to change together.
                addBox(body, {0.8f, 0.28f, 0.35f}, rgb(0.98f, 0.98f, 0.9f),
                       {0, wheelR * 0.9f + 0.7f + 0.6f + 0.2f, -0.2f});
                addBox(body, {w + 0.02f, 0.12f, 3.0f}, trim, {0, wheelR * 0.9f + 0.4f, 0});
            }
            break;
        case VehicleShape::Suv:
            w = 2.0f, len = 4.8f, wheelR = 0.44f;
            carBody(0.95f, 0.75f, 0.8f, -2.1f, len);
            addBox(body, {w * 0.8f, 0.08f, 2.2f}, chrome, {0, 2.2f, -0.6f});
            break;
        case VehicleShape::Van:
            w = 2.0f, len = 5.0f, wheelR = 0.4f;
            // The load box covers z from -2.5 to 1.4 and the bonnet 1.4 to 2.5. They meet without
            // a gap and add up to len, so a change to one needs a change to the other.
            addBox(body, {w, 1.95f, 3.9f}, paint, {0, 0.36f + 0.975f, -0.55f});
            addBox(body, {w, 0.8f, 1.1f}, paint, {0, 0.36f + 0.4f, 1.95f});
            addBox(body, {w * 0.92f, 0.75f, 0.3f}, glass, {0, 1.55f, 1.45f});
            addBox(body, {0.06f, 0.6f, 1.2f}, glass, {w * 0.5f, 1.7f, 0.7f});
            addBox(body, {0.06f, 0.6f, 1.2f}, glass, {-w * 0.5f, 1.7f, 0.7f});
            addBox(body, {w + 0.04f, 0.22f, 0.3f}, trim, {0, 0.45f, 2.5f});
            for (float s : {-1.0f, 1.0f}) {
                addBox(lights, {0.38f, 0.18f, 0.06f}, rgb(1.0f, 0.97f, 0.8f),
                       {s * 0.7f, 0.95f, 2.52f});
                addBox(lights, {0.25f, 0.5f, 0.06f}, rgb(0.95f, 0.1f, 0.08f),
                       {s * 0.8f, 1.2f, -2.52f});
            }
            m.size = {w, 2.35f, len};
            break;
        case VehicleShape::Pickup:
            w = 2.0f, len = 5.3f, wheelR = 0.44f;
            addBox(body, {w, 0.85f, len}, paint, {0, 0.4f + 0.425f, 0});
            addBox(body, {w * 0.92f, 0.75f, 1.8f}, glass, {0, 1.65f, 0.55f});
            addBox(body, {w * 0.95f, 0.1f, 1.85f}, paint, {0, 2.05f, 0.55f});
            addBox(body, {w * 0.95f, 0.75f, 0.14f}, paint, {0, 1.65f, -0.35f});
            // Side walls and a tailgate stand on the body behind the cab and leave the bed open at
            // the top.
            for (float s : {-1.0f, 1.0f})
                addBox(body, {0.12f, 0.45f, 2.2f}, paint, {s * (w * 0.5f - 0.06f), 1.45f, -1.5f});
            addBox(body, {w, 0.45f, 0.12f}, paint, {0, 1.45f, -2.6f});
            for (float s : {-1.0f, 1.0f}) {
                addBox(lights, {0.38f, 0.16f, 0.06f}, rgb(1.0f, 0.97f, 0.8f),
                       {s * 0.7f, 1.0f, len * 0.5f + 0.02f});
                addBox(lights, {0.3f, 0.2f, 0.06f}, rgb(0.95f, 0.1f, 0.08f),
                       {s * 0.75f, 1.0f, -len * 0.5f - 0.02f});
            }
            m.size = {w, 2.1f, len};
            break;
        case VehicleShape::Truck:
        case VehicleShape::Tanker:
            w = 2.5f, len = 12.0f, wheelR = 0.55f, sixWheels = true;
            // Cab at the front.
            addBox(body, {w, 2.4f, 2.4f}, paint, {0, 0.6f + 1.2f, 4.8f});
            addBox(body, {w * 0.92f, 0.9f, 0.1f}, glass, {0, 2.4f, 6.01f});
            // The chassis ends at z = 2.65 and the cab starts at 3.6, which leaves the gap between
            // cab and load.
            addBox(body, {w, 0.5f, 8.5f}, trim, {0, 0.85f, -1.6f});
            if (shape == VehicleShape::Truck) {
                addBox(body, {w + 0.05f, 3.0f, 8.6f}, rgb(0.92f, 0.92f, 0.9f),
                       {0, 1.1f + 1.5f, -1.6f});
                addBox(body, {w + 0.07f, 0.5f, 8.0f}, paint, {0, 3.3f, -1.6f});
            } else {
                // Laid along z by turning it about x. With a radius of 1.25 and its centre at
                // 2.35, the tank's lowest line is at 1.1, exactly the top of the chassis.
                body.add(*eng::MeshBuilder::cylinder(1.25f, 8.2f, 12, chrome, false),
                         glm::rotate(at({0, 2.35f, -1.6f}), glm::radians(90.0f), vec3(1, 0, 0)));
            }
            for (float s : {-1.0f, 1.0f}) {
                addBox(lights, {0.45f, 0.22f, 0.06f}, rgb(1.0f, 0.97f, 0.8f),
                       {s * 0.9f, 1.0f, 6.02f});
                addBox(lights, {0.3f, 0.25f, 0.06f}, rgb(0.95f, 0.1f, 0.08f),
                       {s * 1.0f, 1.0f, -5.92f});
            }
            m.size = {w, 4.1f, len};
            break;
        case VehicleShape::Bus:
            w = 2.5f, len = 11.0f, wheelR = 0.55f;
            addBox(body, {w, 2.9f, len}, paint, {0, 0.45f + 1.45f, 0});
            for (float s : {-1.0f, 1.0f})
                addBox(body, {0.06f, 0.9f, len - 1.5f}, glass, {s * w * 0.5f, 2.4f, -0.3f});
            addBox(body, {w * 0.9f, 1.3f, 0.06f}, glass, {0, 2.2f, len * 0.5f});
            addBox(body, {w * 0.9f, 0.25f, len * 0.95f}, rgb(0.9f, 0.9f, 0.9f), {0, 3.45f, 0});
            for (float s : {-1.0f, 1.0f}) {
                addBox(lights, {0.45f, 0.22f, 0.06f}, rgb(1.0f, 0.97f, 0.8f),
                       {s * 0.9f, 0.9f, len * 0.5f + 0.03f});
                addBox(lights, {0.3f, 0.4f, 0.06f}, rgb(0.95f, 0.1f, 0.08f),
                       {s * 1.0f, 1.1f, -len * 0.5f - 0.03f});
            }
            m.size = {w, 3.6f, len};
            break;
    }

    eng::MeshBuilder wheel;
    // Turned about z so that the axle lies along x. The origin stays at the hub, so the wheel can
    // spin in place.
    wheel.add(*eng::MeshBuilder::cylinder(wheelR, 0.32f, 10, trim),
              glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(0, 0, 1)));
    // Slightly longer than the tyre is wide (0.34 against 0.32), so it shows on both faces, and
    // its oblong shape makes the turning visible.
    wheel.add(*eng::MeshBuilder::box({0.34f, wheelR * 1.1f, wheelR * 0.35f}, chrome));
    m.wheel = wheel.build("wheel");

    const float half = w * 0.5f - 0.12f;
    // A sedan (len 4.6, wheelR 0.36) gets 2.3 - 0.75 - 0.144 = 1.406, and back is the same
    // distance behind the middle.
    const float front = len * 0.5f - wheelInset - wheelR * 0.4f;
    const float back = -len * 0.5f + wheelInset + wheelR * 0.4f;
    for (float s : {-1.0f, 1.0f}) {
        // Ordered by side, -x first, and from front to back within it, with the extra axle last. A
        // centre height of wheelR makes the wheels touch y = 0.
        m.wheelPositions.push_back({s * half, wheelR, front});
        m.wheelPositions.push_back({s * half, wheelR, back});
        if (sixWheels) m.wheelPositions.push_back({s * half, wheelR, back + 1.5f});
    }
    m.body = body.build("vehicle");
    m.lights = lights.build("vehicleLights");
    return m;
}

// ---------------------------------------------------------------- pickups

std::shared_ptr<eng::Mesh> WorldMeshes::coin() {
    eng::MeshBuilder mb;
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(1, 0, 0));
    mb.add(*eng::MeshBuilder::cylinder(0.55f, 0.14f, 14, rgb(1.0f, 0.8f, 0.15f)), upright);
    // The inner disc is narrower but thicker, so it stands out by 0.02 on both faces as a raised
    // centre.
    mb.add(*eng::MeshBuilder::cylinder(0.36f, 0.18f, 10, rgb(1.0f, 0.9f, 0.35f)), upright);
    return mb.build("coin");
}

std::shared_ptr<eng::Mesh> WorldMeshes::boundsMarker(glm::vec3 min, glm::vec3 max) {
    // Three points on one line: a triangle of no area, so nothing is ever drawn.
    auto m = std::make_shared<eng::Mesh>("boundsMarker");
    // A box fitted round these points is exactly min to max, so the mesh can carry an extent
    // without showing anything.
    m->positions = {min, (min + max) * 0.5f, max};
    m->normals = {vec3(0, 1, 0), vec3(0, 1, 0), vec3(0, 1, 0)};
    m->indices = {0, 1, 2};
    m->markChanged();
    return m;
}

std::shared_ptr<eng::Mesh> WorldMeshes::magnet(float lift) {
    eng::MeshBuilder mb;
    const vec4 red = rgb(0.9f, 0.15f, 0.12f);
    const vec4 tip = rgb(0.85f, 0.87f, 0.9f);
    // A horseshoe: two legs and a curved top of short boxes.
    for (float s : {-1.0f, 1.0f}) {
        addBox(mb, {0.45f, 1.1f, 0.45f}, red, {s * 0.55f, lift - 0.35f, 0});
        addBox(mb, {0.47f, 0.35f, 0.47f}, tip, {s * 0.55f, lift - 1.05f, 0});
    }
    for (int i = 0; i <= 6; ++i) {
        // Seven boxes, 30 degrees apart, run from the right leg over the top to the left. The
        // arc's radius of 0.55 and its centre at lift + 0.2 match the tops of the legs.
        const float a = glm::pi<float>() * static_cast<float>(i) / 6.0f;
        mb.add(*eng::MeshBuilder::box({0.42f, 0.45f, 0.45f}, red),
               glm::rotate(at({std::cos(a) * 0.55f, lift + 0.2f + std::sin(a) * 0.55f, 0}),
                           a - glm::half_pi<float>(), vec3(0, 0, 1)));
    }
    return mb.build("magnet");
}

std::shared_ptr<eng::Mesh> WorldMeshes::nitrousBottle(float lift) {
    eng::MeshBuilder mb;
    const vec4 blue = rgb(0.15f, 0.4f, 0.95f);
    mb.add(*eng::MeshBuilder::cylinder(0.42f, 1.5f, 12, blue, false), at({0, lift, 0}));
    // A sphere of the bottle's own radius, centred on its top edge, forms the rounded shoulder
    // that the neck rises from.
    mb.add(*eng::MeshBuilder::sphere(0.42f, 4, 12, blue, false), at({0, lift + 0.75f, 0}));
    mb.add(*eng::MeshBuilder::cylinder(0.15f, 0.35f, 8, rgb(0.8f, 0.8f, 0.82f)),
           at({0, lift + 1.25f, 0}));
    // Square sleeves round the bottle: 0.88 is just more than its diameter of 0.84, and the orange
    // band at 0.9 stands out from the white.
    addBox(mb, {0.88f, 0.35f, 0.88f}, rgb(1.0f, 1.0f, 1.0f), {0, lift + 0.1f, 0});
    addBox(mb, {0.9f, 0.12f, 0.9f}, rgb(0.95f, 0.3f, 0.1f), {0, lift + 0.1f, 0});
    return mb.build("nitrous");
}

std::shared_ptr<eng::Mesh> WorldMeshes::dynamite(int strength) {
    eng::MeshBuilder mb;
    const vec4 red = rgb(0.85f, 0.12f, 0.1f);
    // Strength picks one of three sizes: 49 gives 3 sticks, 50 gives 5, and 100 gives 7, which are
    // also 1.3 times as large.
    const int sticks = strength >= 100 ? 7 : (strength >= 50 ? 5 : 3);
    const float scale = strength >= 100 ? 1.3f : 1.0f;
    for (int i = 0; i < sticks; ++i) {
        // Centres the row on x = 0: five sticks stand at -0.6, -0.3, 0, 0.3 and 0.6. The step of
        // 0.3 is a stick's diameter, so they touch.
        const float x = (static_cast<float>(i) - static_cast<float>(sticks - 1) * 0.5f) * 0.3f;
        // Subtracting 1 after scaling keeps the lower ends at y = -1 for both scales. Every second
        // stick is set 0.12 along z to make a staggered bundle.
        mb.add(*eng::MeshBuilder::cylinder(0.15f * scale, 1.3f * scale, 8, red),
               at({x * scale, 0.65f * scale - 1.0f, (i % 2) * 0.12f}));
        mb.add(*eng::MeshBuilder::cylinder(0.03f, 0.35f, 4, rgb(0.9f, 0.85f, 0.7f)),
               at({x * scale, 1.4f * scale - 1.0f, (i % 2) * 0.12f}));
    }
    addBox(mb, {0.32f * static_cast<float>(sticks) * scale, 0.16f, 0.42f * scale},
           rgb(0.15f, 0.15f, 0.15f), {0, 0.9f * scale - 1.0f, 0.06f});
    if (strength >= 100) {
        // A warning plate: yellow with a black band.
        addBox(mb, {1.2f, 0.9f, 0.05f}, rgb(1.0f, 0.85f, 0.1f), {0, 0.95f, -0.4f});
        addBox(mb, {1.2f, 0.2f, 0.06f}, rgb(0.1f, 0.1f, 0.1f), {0, 0.95f, -0.4f});
    }
    return mb.build("dynamite");
}

std::shared_ptr<eng::Mesh> WorldMeshes::fuelCan() {
    eng::MeshBuilder mb;
    const vec4 red = rgb(0.85f, 0.15f, 0.12f);
    addBox(mb, {0.9f, 1.2f, 0.45f}, red, {0, -0.3f, 0});
    addBox(mb, {0.5f, 0.12f, 0.12f}, rgb(0.2f, 0.2f, 0.2f), {-0.1f, 0.4f, 0});
    addBox(mb, {0.12f, 0.3f, 0.12f}, rgb(0.9f, 0.8f, 0.2f), {0.32f, 0.4f, 0});
    // The stripe is 0.02 larger than the can in width and depth, so it shows on all four sides.
    addBox(mb, {0.92f, 0.2f, 0.47f}, rgb(0.95f, 0.95f, 0.95f), {0, -0.3f, 0});
    return mb.build("fuelCan");
}

std::shared_ptr<eng::Mesh> WorldMeshes::pickupRing(float radius, glm::vec4 color, float lift) {
    eng::MeshBuilder mb;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        // The yaw lays each box along the circle. Neighbouring centres are about 0.39 of the
        // radius apart, so boxes of 0.4 just overlap and close the ring.
        mb.add(*eng::MeshBuilder::box({radius * 0.4f, 0.04f, 0.18f}, color),
               at({std::cos(a) * radius, lift, std::sin(a) * radius}, -glm::degrees(a) + 90.0f));
    }
    return mb.build("ring");
}

std::shared_ptr<eng::Mesh> WorldMeshes::fireball() {
    // One unit across, so a uniform scale on the object equals its diameter.
    return eng::MeshBuilder::sphere(0.5f, 5, 9, rgb(1.0f, 0.6f, 0.15f));
}

std::shared_ptr<eng::Mesh> WorldMeshes::debris() {
    return eng::MeshBuilder::box({0.35f, 0.35f, 0.35f}, rgb(0.3f, 0.2f, 0.15f));
}

}  // namespace content
