// Mesh building: shapes face outward, merging moves and tints, bad data is contained.
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace eng {
namespace {

// Every triangle's winding (clockwise from outside) agrees with its normal and points away
// from the shape's centre.
void expectOutward(const Mesh& m, const char* what) {
    // A fatal assertion leaves only this helper, not the calling test; it stops an empty mesh from
    // passing because the loop never ran.
    ASSERT_FALSE(m.indices.empty()) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // The cross product's length grows with the triangle's area, which does no harm because
        // only the signs of the dot products are used.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // Measured from the middle of the bounds, so the check holds for convex shapes anywhere in
        // space, such as a merged copy that isn't at the origin.
        const glm::vec3 centroid = (a + b + c) / 3.0f - m.bounds().center;
        EXPECT_GT(glm::dot(face, centroid), 0) << what << " triangle " << i / 3;
        // Only the first corner's normal is compared; on smooth shapes the corners' normals
        // differ, yet each must still lean to the outer side of the face.
        EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0) << what << " normal " << i / 3;
    }
}

TEST(MeshBuilderTest, ShapesFaceOutwardWithTheirSize) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        glm::vec3 size;
    };
    const Case cases[] = {
        {"box",
         [] {
             return MeshBuilder::box({2, 3, 4});
         },
         {2, 3, 4}},
        {"cylinder", [] { return MeshBuilder::cylinder(0.5f, 2, 8); }, {1, 2, 1}},
        {"smooth cylinder",
         [] { return MeshBuilder::cylinder(0.5f, 2, 8, glm::vec4(1), false); },
         {1, 2, 1}},
        {"cone", [] { return MeshBuilder::cone(1, 2, 8); }, {2, 2, 2}},
        {"sphere", [] { return MeshBuilder::sphere(1, 4, 8); }, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        auto m = c.make();
        expectOutward(*m, c.name);
        // Sizes are full extents, not radii: a cylinder of radius 0.5 and height 2 must measure 1
        // by 2 by 1.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m->bounds().size()[k], c.size[k], 0.08f) << c.name << " axis " << k;
    }
}

TEST(MeshBuilderTest, PlaneAndQuadFaceTheirViewers) {
    auto plane = MeshBuilder::plane(4, 6, 2, 3);
    // 2 by 3 cells need 3 * 4 = 12 shared vertices, and two triangles for each of the 6 cells also
    // make 12.
    EXPECT_EQ(plane->vertexCount(), 12u);
    EXPECT_EQ(plane->triangleCount(), 12u);
    for (std::size_t i = 0; i < plane->indices.size(); i += 3) {
        const auto& p = plane->positions;
        glm::vec3 n = glm::cross(p[plane->indices[i + 1]] - p[plane->indices[i]],
                                 p[plane->indices[i + 2]] - p[plane->indices[i]]);
        EXPECT_GT(n.y, 0) << "plane faces up";
    }
    auto quad = MeshBuilder::quad();
    const auto& q = quad->positions;
    glm::vec3 n = glm::cross(q[quad->indices[1]] - q[quad->indices[0]],
                             q[quad->indices[2]] - q[quad->indices[0]]);
    EXPECT_LT(n.z, 0) << "quad faces -Z, towards a camera looking along +Z";
}

TEST(MeshBuilderTest, MergeMovesTintsAndKeepsSubmeshes) {
    auto box = MeshBuilder::box({1, 1, 1}, {1, 0.5f, 1, 1});
    MeshBuilder b;
    // The box reaches 0.5 to each side, so the moved copy ends at x = 10.5. The tint multiplies
    // the box's own vertex colours: red 1 * 0.5 and green 0.5 * 1 both give 0.5.
    b.add(*box, glm::translate(glm::mat4(1), {10, 0, 0}), {0.5f, 1, 1, 1});
    // A negative scale on one axis reverses the winding of every triangle, so the merge has to
    // turn the triangles round again to keep them facing outward. The last argument puts this copy
    // into submesh 1.
    b.add(*box, glm::scale(glm::mat4(1), {-1, 1, 1}), glm::vec4(1), 1);  // mirrored
    auto merged = b.build("merged");
    EXPECT_EQ(merged->vertexCount(), 2 * box->vertexCount());
    ASSERT_EQ(merged->submeshCount(), 2u);
    EXPECT_EQ(merged->submesh(0).indexCount, box->indices.size());
    EXPECT_EQ(merged->submesh(1).firstIndex, box->indices.size());
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5);
    EXPECT_NEAR(merged->bounds().min().x, -0.5f, 1e-5);
    EXPECT_FLOAT_EQ(merged->colors[0].r, 0.5f);
    EXPECT_FLOAT_EQ(merged->colors[0].g, 0.5f);
    // The mirrored copy still faces outward.
    Mesh second;
    for (std::size_t i = box->vertexCount(); i < merged->vertexCount(); ++i) {
        second.positions.push_back(merged->positions[i]);
        second.normals.push_back(merged->normals[i]);
    }
    // Indices in the merged mesh count from its first vertex. The second copy's vertices start
    // after the first box's, so that count is subtracted to fit the extracted arrays.
    for (std::uint32_t i = merged->submesh(1).firstIndex; i < merged->indices.size(); ++i)
        second.indices.push_back(merged->indices[i] -
                                 static_cast<std::uint32_t>(box->vertexCount()));
    // The arrays were written directly, so the mesh has to be told before expectOutward asks for
    // its bounds.
    second.markChanged();
    expectOutward(second, "mirrored box");
}

TEST(MeshTest, BadIndicesAreDroppedAndMissingArraysFilled) {
    Mesh m("broken");
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three vertices. One such index empties the whole list, including the
    // valid triangle before it.
    m.indices = {0, 1, 2, 0, 1, 7};
    m.markChanged();
    EXPECT_TRUE(m.indices.empty());
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_EQ(m.uvs.size(), 3u);
    // Taken after the repair, so the later comparison shows that a second markChanged gives the
    // mesh a new version.
    const auto v = m.version();
    m.indices = {0, 2, 1, 1};
    m.markChanged();
    EXPECT_EQ(m.indices.size(), 3u) << "a partial triangle is cut";
    EXPECT_NE(m.version(), v);
}

TEST(MeshTest, MakeFlatGivesEachFaceItsNormal) {
    auto s = MeshBuilder::sphere(1, 4, 6, glm::vec4(1), false);
    // Makes sure there is something to split: if no vertex were shared, the equal counts after
    // makeFlat would prove nothing.
    ASSERT_LT(s->vertexCount(), s->indices.size()) << "smooth spheres share vertices";
    s->makeFlat();
    EXPECT_EQ(s->vertexCount(), s->indices.size());
    expectOutward(*s, "flattened sphere");
}

TEST(BoundsTest, TransformedBoxEnclosesTheTurnedBox) {
    Bounds b{{1, 0, 0}, {1, 1, 1}};
    Bounds t = b.transformed(glm::rotate(glm::mat4(1), glm::radians(45.0f), {0, 1, 0}));
    // Turned by 45 degrees, the half size along x becomes cos 45 + sin 45 = 1.414; the height is
    // unchanged because the turn is about y.
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(t.extents.y, 1.0f, 1e-5);
    EXPECT_TRUE(b.intersects(t));
    // This box spans x 4 to 6, while b spans 0 to 2.
    EXPECT_FALSE(b.intersects({{5, 0, 0}, {1, 1, 1}}));
}

TEST(MaterialTest, PropertiesByNameWithDefaults) {
    Material m("m", {1, 0, 0, 1});
    EXPECT_EQ(m.color(), glm::vec4(1, 0, 0, 1));
    // A colour that was never set reads as white, and an unset texture scale as 1, so neither
    // changes what it multiplies.
    EXPECT_EQ(m.color("_EmissionColor"), glm::vec4(1));
    EXPECT_EQ(m.textureScale("_MainTex"), glm::vec2(1));
    const auto v = m.version();
    m.setTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(m.textureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
    EXPECT_NE(m.version(), v);
    m.setFloat("_Specular", 0.3f);
    EXPECT_FLOAT_EQ(m.getFloat("_Specular"), 0.3f);
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", 7), 7);
    auto copy = m.clone();
    copy->setColor({0, 1, 0, 1});
    EXPECT_EQ(m.color(), glm::vec4(1, 0, 0, 1)) << "a clone has its own properties";
}

TEST(TextureTest, WrongSizeShowsMagentaInsteadOfReadingPastTheData) {
    Texture t(4, 4, std::vector<std::uint8_t>(10, 0));
    // 4 * 4 texels of four bytes are 64, so the ten bytes given can't be used and the texture
    // keeps its declared size.
    EXPECT_EQ(t.pixels().size(), 64u);
    EXPECT_EQ(t.pixel(1, 1), glm::vec4(1, 0, 1, 1));
    auto c = Texture::checker(4, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(c->pixel(0, 0), glm::vec4(1));
    EXPECT_EQ(c->pixel(2, 0), glm::vec4(0, 0, 0, 1));
}

// A deferred texture tells its size and name without painting; the first read of its texels
// paints them once, for every copy, and setPixels replaces the painting.
TEST(TextureTest, DeferredPaintsOnceOnFirstRead) {
    // Captured by reference, so the painting function's runs can be counted from outside.
    int paints = 0;
    auto t = Texture::deferred(2, 1, "later", [&] {
        ++paints;
        return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
    });
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    EXPECT_EQ(t->name(), "later");
    EXPECT_FALSE(t->ready());
    const auto version = t->version();
    // Copied before anything is painted: the copy must share the pending painting, or reading it
    // below would raise the count to 2.
    const Texture copy = *t;
    EXPECT_EQ(paints, 0) << "size, name and copies need no texels";
    EXPECT_EQ(t->pixel(1, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(t->ready());
    EXPECT_EQ(copy.pixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->pixels().size(), 8u);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(t->version(), version) << "painting is not a change the GPU copy must follow";

    // The size may change here too, from 2 by 1 to 1 by 1, and the old painting function must not
    // run again.
    t->setPixels(1, 1, {0, 255, 0, 255});
    EXPECT_EQ(t->pixel(0, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(paints, 1);

    // A painting of the wrong size keeps the promised size, in magenta.
    auto wrong = Texture::deferred(3, 2, "short", [] { return std::vector<std::uint8_t>(4, 0); });
    // 3 * 2 texels of four bytes make 24, although the function returned only 4 bytes.
    EXPECT_EQ(wrong->pixels().size(), 24u);
    EXPECT_EQ(wrong->pixel(2, 1), glm::vec4(1, 0, 1, 1));
}

TEST(RenderSettingsTest, AmbientFromSkyAndFogFactor) {
    RenderSettings rs;
    rs.reset();
    rs.skybox = RenderSettings::makeGradientSky({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1});
    rs.refreshAmbientFromSky(1.0f);
    // Straight up, level and straight down pick the sky's three colours in the order they were
    // given: top, horizon, bottom.
    EXPECT_EQ(rs.ambientFor({0, 1, 0}), glm::vec3(0, 0, 1));
    EXPECT_EQ(rs.ambientFor({1, 0, 0}), glm::vec3(1, 1, 1));
    EXPECT_EQ(rs.ambientFor({0, -1, 0}), glm::vec3(0, 1, 0));
    rs.fog = true;
    rs.fogStart = 10;
    rs.fogEnd = 20;
    EXPECT_FLOAT_EQ(rs.fogFactor(5), 0);
    // Linear fog is (distance - start) / (end - start), here (15 - 10) / 10 = 0.5, held at 0
    // before the start and at 1 past the end.
    EXPECT_FLOAT_EQ(rs.fogFactor(15), 0.5f);
    EXPECT_FLOAT_EQ(rs.fogFactor(30), 1);
    rs.fogMode = FogMode::Exponential;
    rs.fogDensity = 0.1f;
    // Exponential fog ignores start and end: 1 - exp(-0.1 * 10) is about 0.632.
    EXPECT_NEAR(rs.fogFactor(10), 1 - std::exp(-1.0f), 1e-6);
}

}  // namespace
}  // namespace eng
