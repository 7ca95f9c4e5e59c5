/*
 * Builds basic shapes and joins meshes into one. The solids are made triangle by triangle through
 * a helper that turns each one towards a given outward direction, so their corner order need not
 * be worked out by hand; the plane and the quad write their arrays directly. Triangles start with
 * vertices of their own, which gives flat shading, and smooth surfaces merge those vertices before
 * averaging normals. The builder collects geometry in numbered parts until build() joins them and
 * empties it.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Appends a triangle to `m`, turned so that it faces `outward` (clockwise from outside).
void addTri(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 color,
            glm::vec2 ua = {}, glm::vec2 ub = {}, glm::vec2 uc = {}) {
    // The cross product points to the side from which a, b, c run clockwise. For (0,0,0), (1,0,0),
    // (0,0,1) it is (0,-1,0); with `outward` up the dot product is -1, so b and c swap, their uvs
    // move with them, and the normal becomes (0,1,0). `outward` needs only the right side, not
    // unit length.
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    float len = glm::length(n);
    // A triangle without area has no direction of its own, so it gets an up normal.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
    m.colors.insert(m.colors.end(), {color, color, color});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A quad a-b-c-d (in order round its edge) facing `outward`.
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
             glm::vec4 color) {
    // Both halves share the diagonal a-c and are turned separately. They share no vertices, so a
    // quad adds 6 of them.
    addTri(m, a, b, c, outward, color, {0, 0}, {1, 0}, {1, 1});
    addTri(m, a, c, d, outward, color, {0, 0}, {1, 1}, {0, 1});
}

// Takes over the contents of `m`. Flat shapes keep the face normals they were built with; the
// others must be recalculated here, because markChanged() replaces normals only when their count
// is wrong.
std::shared_ptr<Mesh> finish(Mesh&& m, bool flat) {
    if (!flat) m.recalculateNormals();
    m.markChanged();
    return std::make_shared<Mesh>(std::move(m));
}

// Merges vertices at the same position so smooth normals can be averaged over them.
void weld(Mesh& m) {
    // Compares each vertex with all those kept so far, so the cost grows with the square of the
    // count; meant for small meshes. The first vertex of a group supplies the uv for all of it.
    std::vector<glm::vec3> p;
    std::vector<glm::vec4> c;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> remap(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        std::size_t found = p.size();
        for (std::size_t k = 0; k < p.size(); ++k) {
            // The tolerance closes the seam of round shapes, where the point at the full turn
            // differs from the one at zero by rounding. Colours must match exactly, so a colour
            // edge stays sharp and also splits the normals.
            if (glm::length(p[k] - m.positions[i]) < 1e-5f && c[k] == m.colors[i]) {
                found = k;
                break;
            }
        }
        if (found == p.size()) {
            p.push_back(m.positions[i]);
            c.push_back(m.colors[i]);
            uv.push_back(m.uvs[i]);
        }
        remap[i] = static_cast<std::uint32_t>(found);
    }
    for (auto& idx : m.indices)
        idx = remap[idx];
    m.positions = std::move(p);
    m.colors = std::move(c);
    m.uvs = std::move(uv);
    // The old normals no longer match the new vertices; the caller has to recalculate them.
    m.normals.clear();
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::box(glm::vec3 size, glm::vec4 color) {
    Mesh m("box");
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            // The other two axes follow in cyclic order: for axis 1 (y), u is 2 (z) and v is 0
            // (x). The corners run round the face's edge as addQuad() needs, and `n` settles which
            // way it faces.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                glm::vec3 p(0.0f);
                p[axis] = h[axis] * static_cast<float>(sign);
                p[u] = h[u] * su;
                p[v] = h[v] * sv;
                return p;
            };
            addQuad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n, color);
        }
    }
    return finish(std::move(m), true);
}

// Centred on the origin with its axis along y; fewer than 3 segments are raised to 3.
std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, int segments,
                                            glm::vec4 color, bool flat) {
    segments = std::max(3, segments);
    Mesh m("cylinder");
    const float hy = height * 0.5f;
    auto ring = [&](int i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        glm::vec3 p0 = ring(i), p1 = ring(i + 1);
        // The middle of the segment's edge, seen from the axis, points straight out of that side.
        glm::vec3 out = (p0 + p1) * 0.5f;
        glm::vec3 top(0, hy, 0), bottom(0, -hy, 0);
        addQuad(m, p0 + bottom, p1 + bottom, p1 + top, p0 + top, out, color);
        addTri(m, top, p0 + top, p1 + top, {0, 1, 0}, color);
        addTri(m, bottom, p1 + bottom, p0 + bottom, {0, -1, 0}, color);
    }
    if (!flat) {
        // Smooth sides, flat caps: weld the sides only by rebuilding them.
        Mesh sides("cylinder");
        Mesh caps("caps");
        for (int i = 0; i < segments; ++i) {
            glm::vec3 p0 = ring(i), p1 = ring(i + 1);
            addQuad(sides, p0 - glm::vec3(0, hy, 0), p1 - glm::vec3(0, hy, 0),
                    p1 + glm::vec3(0, hy, 0), p0 + glm::vec3(0, hy, 0), (p0 + p1) * 0.5f, color);
            addTri(caps, {0, hy, 0}, p0 + glm::vec3(0, hy, 0), p1 + glm::vec3(0, hy, 0), {0, 1, 0},
                   color);
            addTri(caps, {0, -hy, 0}, p1 - glm::vec3(0, hy, 0), p0 - glm::vec3(0, hy, 0),
                   {0, -1, 0}, color);
        }
        // Welding joins neighbouring sides so that their normals average into a round surface. The
        // caps stay in another mesh, otherwise the rim normals would tilt towards them and shade
        // the edge as if it were rounded.
        weld(sides);
        sides.recalculateNormals();
        sides.markChanged();
        caps.markChanged();
        MeshBuilder b;
        b.add(sides).add(caps);
        return b.build("cylinder");
    }
    return finish(std::move(m), true);
}

std::shared_ptr<Mesh> MeshBuilder::cone(float radius, float height, int segments, glm::vec4 color) {
    segments = std::max(3, segments);
    Mesh m("cone");
    const float hy = height * 0.5f;
    const glm::vec3 apex(0, hy, 0), base(0, -hy, 0);
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 p0(std::cos(a0) * radius, -hy, std::sin(a0) * radius);
        glm::vec3 p1(std::cos(a1) * radius, -hy, std::sin(a1) * radius);
        glm::vec3 mid = (p0 + p1) * 0.5f;
        // The slope's normal has a sideways to upward ratio of height to radius. With a sideways
        // part of about `radius`, the upward part is radius * radius / height: for radius 1 and
        // height 2 that is 0.5, matching 2 to 1. The lower limit on height avoids dividing by
        // zero.
        addTri(m, apex, p0, p1, glm::vec3(mid.x, radius * radius / std::max(height, 1e-6f), mid.z),
               color);
        addTri(m, base, p1, p0, {0, -1, 0}, color);
    }
    return finish(std::move(m), true);
}

// Rings run from the top pole (r = 0) to the bottom one, and segments run round the y axis. At
// least 2 rings and 3 segments are used.
std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int rings, int segments, glm::vec4 color,
                                          bool flat) {
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    Mesh m("sphere");
    auto point = [&](int r, int s) {
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi)) *
               radius;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                      d = point(r + 1, s);
            glm::vec3 out = (a + b + c + d) * 0.25f;
            // In the first ring a and b are both the top pole, and in the last c and d are both
            // the bottom one, so the triangle without area is left out there. That leaves 2 *
            // segments * (rings - 1) triangles: 6 for 2 rings and 3 segments.
            if (r != 0) addTri(m, a, b, c, out, color);
            if (r != rings - 1) addTri(m, a, c, d, out, color);
        }
    }
    // Must come before finish(), which can average normals only over shared vertices.
    if (!flat) weld(m);
    return finish(std::move(m), flat);
}

std::shared_ptr<Mesh> MeshBuilder::plane(float width, float depth, int cellsX, int cellsZ,
                                         glm::vec4 color, glm::vec2 uvTiles) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    Mesh m("plane");
    // One more row and column of vertices than cells; neighbouring cells share them. The uvs run
    // from 0 to `uvTiles` over the whole plane, so 4 tiles over 2 cells give 0, 2 and 4.
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(cellsX);
            float fz = static_cast<float>(z) / static_cast<float>(cellsZ);
            m.positions.push_back({(fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth});
            m.normals.push_back({0, 1, 0});
            m.colors.push_back(color);
            m.uvs.push_back({fx * uvTiles.x, fz * uvTiles.y});
        }
    }
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z) {
        for (int x = 0; x < cellsX; ++x) {
            // Vertices lie row by row along x. With 2 cells in x a row has 3 vertices, so the cell
            // at x = 1, z = 1 has a = 4, b = 5, c = 8 and d = 7.
            std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            std::uint32_t b = a + 1, c = a + row + 1, d = a + row;
            // Seen from above (+Y), a→d→c is clockwise.
            m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
        }
    }
    m.markChanged();
    return std::make_shared<Mesh>(std::move(m));
}

// Lies in the xy plane around the origin and faces -z.
std::shared_ptr<Mesh> MeshBuilder::quad(float width, float height, glm::vec4 color) {
    Mesh m("quad");
    const float hx = width * 0.5f, hy = height * 0.5f;
    m.positions = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    m.normals.assign(4, {0, 0, -1});
    m.colors.assign(4, color);
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Seen from -Z (x right, y up): 0→3→2 runs up then right: clockwise.
    m.indices = {0, 3, 2, 0, 2, 1};
    m.markChanged();
    return std::make_shared<Mesh>(std::move(m));
}

Mesh& MeshBuilder::part(int submesh) {
    // A negative number means part 0. Asking for part 2 first also creates parts 0 and 1, empty,
    // so that numbers stay equal to positions in the list.
    const auto i = static_cast<std::size_t>(std::max(0, submesh));
    if (parts_.size() <= i) parts_.resize(i + 1);
    return parts_[i];
}

// Appends all triangles of `mesh` to one part; its own submesh split is not carried over. Missing
// normals, colours and uvs are filled in as up, white and (0, 0), so the arrays of the part stay
// equally long.
MeshBuilder& MeshBuilder::add(const Mesh& mesh, const glm::mat4& transform, glm::vec4 tint,
                              int submesh) {
    Mesh& dst = part(submesh);
    const auto base = static_cast<std::uint32_t>(dst.positions.size());
    // Normals need the inverse transpose to stay at right angles to a stretched surface: scaling x
    // by 2 turns the direction (1,1,0) into (0.5,1,0), where the plain matrix would give (2,1,0).
    // The length changes too, so each result is normalised below.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform flips the winding; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        dst.positions.push_back(glm::vec3(transform * glm::vec4(mesh.positions[i], 1.0f)));
        glm::vec3 n = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(n);
        dst.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
        dst.colors.push_back((i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)) * tint);
        dst.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f));
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (mirrored) std::swap(b, c);
        dst.indices.insert(dst.indices.end(), {base + a, base + b, base + c});
    }
    return *this;
}

MeshBuilder& MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                                   int submesh) {
    // Passing the triangle's own cross product as the outward direction keeps the corners in the
    // given order, so the caller decides which side it faces.
    addTri(part(submesh), a, b, c, glm::cross(b - a, c - a), color);
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) {
    auto out = std::make_shared<Mesh>(std::move(name));
    for (auto& p : parts_) {
        // Indices count from the start of their own part, so they move up by the vertices already
        // written: after a part of 4 vertices, index 2 of the next one becomes 6.
        const auto base = static_cast<std::uint32_t>(out->positions.size());
        const auto first = static_cast<std::uint32_t>(out->indices.size());
        out->positions.insert(out->positions.end(), p.positions.begin(), p.positions.end());
        out->normals.insert(out->normals.end(), p.normals.begin(), p.normals.end());
        out->colors.insert(out->colors.end(), p.colors.begin(), p.colors.end());
        out->uvs.insert(out->uvs.end(), p.uvs.begin(), p.uvs.end());
        for (auto idx : p.indices)
            out->indices.push_back(base + idx);
        // A single part needs no entry, since a mesh without submeshes counts as one. With
        // several, an empty part still gets a range of length 0, so submesh numbers match those
        // given to add() and triangle().
        if (parts_.size() > 1)
            out->submeshes.push_back(
                {first, static_cast<std::uint32_t>(out->indices.size()) - first});
    }
    // Leaves the builder empty, ready for another mesh; a second build() without new geometry
    // gives an empty one.
    parts_.clear();
    out->markChanged();
    return out;
}

}  // namespace eng
