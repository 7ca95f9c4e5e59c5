/*
 * Draws camera views and UI lists with OpenGL, keeping GPU copies of meshes and textures that are
 * refreshed when their version changes. init needs a current context and comes first; beginFrame
 * then opens each frame. A camera's renderers are culled, grouped by mesh, submesh and material,
 * sorted, and packed as matrices into one instance buffer that the opaque and transparent draws
 * index into. Views drawn between beginScaledViews and endScaledViews land in a smaller offscreen
 * target that is then stretched over the window. The pass data, scratch lists and GL objects
 * shared by these steps live in Impl.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace eng {

namespace {

auto& log() {
    static auto l = logger("render");
    return l;
}

// ---------------------------------------------------------------- shaders
// Written once for GLSL 3.30 core and GLSL ES 3.00: the header is picked at run time.

const char* kHeaderDesktop = "#version 330 core\n";
// GLSL ES has no default float precision in fragment shaders, so the header sets one for all of
// them.
const char* kHeaderEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Attributes 0 to 3 come from the mesh and 4 to 7 are the columns of the model matrix, one per
// instance; the numbers must match gpuMesh. The sun term wraps slightly past the edge of the
// light: a face at right angles to it still gets 0.1 / 1.1, about 0.09. For linear fog from 50 to
// 150, a vertex 100 away gets 0.5. That amount is left unclamped here, because clamping at the
// corners would bend the blend across a face that crosses the start or end of the fog.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform vec3 uCamPos;
uniform vec3 uSunDir;      // direction the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uRimColor;
uniform float uRim;
uniform vec4 uFogParams;  // start, end, density
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLight;
out vec2 vUv;
out float vFogDist;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 wp = model * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    // Inverse transpose of a rotation-and-scale matrix: M * S^-2.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
    vNormal = n;
    vColor = aColor * uColor;
    vUv = aUv * uTexST.xy + uTexST.zw;
    // Faceted models have one normal per face, so sun, sky and rim light are exact per
    // vertex; the pixel shader keeps only what varies across a face.
#if !UNLIT
    {
        float ndl = max((dot(n, -uSunDir) + 0.1) / 1.1, 0.0);
        vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
        vec3 light = amb + uSunColor * ndl;
        if (uRim > 0.0) {
            float k = 1.0 - abs(dot(n, normalize(uCamPos - wp.xyz)));
            light += uRimColor * (k * k * k * uRim * (0.5 + 0.5 * ndl));
        }
        vLight = light;
    }
#else
    vLight = vec3(1.0);
#endif
    // Fog goes by the distance to the eye, interpolated: llvmpipe pays for every value worked
    // out per pixel, and over the world's pieces (a few tens of units at most) the straight
    // blend cannot be told apart.
#if FOG_MODE == 1
    // Linear fog is a straight function of the distance: the amount itself is interpolated.
    vFogDist = (length(uCamPos - wp.xyz) - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4);
#else
    vFogDist = length(uCamPos - wp.xyz);
#endif
    gl_Position = uViewProj * wp;
}
)";

// UNLIT, TEXTURED, FOG_MODE, POINTS and SPECULAR are defined by program() ahead of this text.
// Point lights fade with the square of the remaining range: halfway through its range a light
// keeps 0.5 * 0.5 = 0.25 of its strength. The normal is turned round on back faces, so the point
// and specular terms of double-sided materials use the side being seen. Fog changes the colour but
// not the alpha.
const char* kMeshFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLight;
in vec2 vUv;
in float vFogDist;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSpecular;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];
uniform vec4 uFogParams;     // start, end, density
uniform vec3 uFogColor;
void main() {
    // Features are compiled in or out: llvmpipe runs both sides of every branch.
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uMainTex, vUv);
#endif
    vec3 light = vLight;
    vec3 add = uEmission;
#if !UNLIT && (POINTS || SPECULAR)
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
#if POINTS
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorldPos;
            float len = length(d);
            float att = clamp(1.0 - len / max(uPointPos[i].w, 1e-3), 0.0, 1.0);
            light += uPointColor[i] * (att * att * max(dot(n, d / max(len, 1e-4)), 0.0));
        }
#endif
#if SPECULAR
        {
            vec3 l = -uSunDir;
            vec3 h = normalize(l + normalize(uCamPos - vWorldPos));
            add += uSunColor * (pow(max(dot(n, h), 0.0), 24.0) * uSpecular * step(0.0, dot(n, l)));
        }
#endif
    }
#endif
    vec3 col = base.rgb * light + add;
#if FOG_MODE != 0
    float dist = vFogDist;
#if FOG_MODE == 1
    float f = clamp(dist, 0.0, 1.0);
#elif FOG_MODE == 2
    float f = 1.0 - exp(-uFogParams.z * dist);
#else
    float k = uFogParams.z * dist;
    float f = 1.0 - exp(-k * k);
#endif
    col = mix(col, uFogColor, f);
#endif
    fragColor = vec4(col, base.a);
}
)";

// The sky is a grid over the viewport whose vertices carry the gradient colour, so pixels only
// interpolate (a per-pixel gradient costs llvmpipe more than the whole road).
constexpr int kSkyColumns = 8;
// The grid has 8 * 48 = 384 cells. The colour depends only on the height of the view direction,
// which in an upright view changes mainly from row to row.
constexpr int kSkyRows = 48;

// There is no vertex buffer: cell and corner come from gl_VertexID, six to a cell. With 8 columns,
// vertex 20 is corner 2 of cell 3, the top right of column 3 in row 0. The view direction is found
// by taking the same point on the near and far planes back to the world. A cell that is left out
// gets z 2 with w 1 at all its vertices, which lies outside the clip volume.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform ivec2 uGrid;
uniform int uBelowHorizon;  // 0: cells wholly under the horizon are left out
out vec3 vColor;
vec2 corner(int col, int row) {
    return vec2(float(col), float(row)) / vec2(uGrid) * 2.0 - 1.0;
}
vec3 viewDir(vec2 p) {
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    return normalize(b.xyz / b.w - a.xyz / a.w);
}
void main() {
    int quad = gl_VertexID / 6;
    int c = gl_VertexID - quad * 6;
    int cx = (c == 1 || c == 2 || c == 4) ? 1 : 0;
    int cy = (c == 2 || c == 4 || c == 5) ? 1 : 0;
    int col = quad - (quad / uGrid.x) * uGrid.x;
    int row = quad / uGrid.x;
    vec2 p = corner(col + cx, row + cy);
    float y = viewDir(p).y;
    float t = 1.0 - pow(1.0 - min(abs(y), 1.0), max(uExponent, 0.01));
    vColor = y >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, uBottom, t);
    // At the far plane, so drawn geometry hides it.
    gl_Position = vec4(p, 1.0, 1.0);
    if (uBelowHorizon == 0) {
        // A cell whose four corners all look below the horizon collapses to nothing (the
        // camera may be rolled or upside down, so each cell is judged by itself).
        float top = max(max(viewDir(corner(col, row)).y, viewDir(corner(col + 1, row)).y),
                        max(viewDir(corner(col, row + 1)).y, viewDir(corner(col + 1, row + 1)).y));
        if (top < 0.0) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    }
}
)";

const char* kSkyFs = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The attribute numbers must match the vertex layout that init sets up for Vertex2D.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    fragColor = vColor * texture(uTex, vUv);
}
)";

// Panels and bars without a texture: the colour alone, with no texel to fetch per pixel.
const char* kUiPlainFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The scaled views stretched over the window: a quad over all of it (a strip of two triangles),
// the target sampled with a linear filter and written as it is. Kept that plain so that llvmpipe
// takes its fast path for stretched copies.
const char* kUpscaleVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUpscaleFs = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

// Joins the header and the body as two source strings, so the header's version line comes first as
// GLSL requires. Returns 0 after logging the compiler's message.
GLuint compile(GLenum type, const char* header, const char* body, const char* name) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log()->error("shader '{}' does not compile: {}", name, buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. Returns 0
// when a stage or the link fails, with nothing left to free.
GLuint link(const char* header, const char* vs, const char* fs, const char* name) {
    GLuint v = compile(GL_VERTEX_SHADER, header, vs, name);
    GLuint f = compile(GL_FRAGMENT_SHADER, header, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps attached shaders until their program goes, so deleting them here only hands them
    // over to the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log()->error("shader '{}' does not link: {}", name, buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Uniform locations looked up once per program.
class Uniforms {
  public:
    void bind(GLuint program) { program_ = program; }
    // A name the program does not have gives -1, which is kept as well. GL ignores writes to
    // location -1, so callers can set uniforms that a variant has compiled out.
    GLint operator[](const char* name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        GLint loc = glGetUniformLocation(program_, name);
        cache_.emplace(name, loc);
        return loc;
    }

  private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> cache_;
};

// The GPU side of one mesh. The weak pointer does not keep the mesh alive: it tells purge when the
// mesh has gone, and gpuMesh when another mesh sits at the same address.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// The GPU side of one texture, tied to its owner in the same way as GpuMesh. The mipmaps flag
// tells whether the smaller levels match the pixels last uploaded.
struct GpuTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GLuint id = 0;
    bool mipmaps = false;
};

// One instanced draw: renderers sharing a mesh, a submesh and a material.
struct DrawKey {
    const Mesh* mesh;
    std::uint32_t submesh;
    const Material* material;
    // Gives the map a strict order so that equal keys fall into one group. Addresses take part
    // here, which is why sortDraws orders the groups again before they are drawn.
    bool operator<(const DrawKey& o) const {
        if (material->renderQueue != o.material->renderQueue)
            return material->renderQueue < o.material->renderQueue;
        if (material != o.material) return material < o.material;
        if (mesh != o.mesh) return mesh < o.mesh;
        return submesh < o.submesh;
    }
};

// A sortable handle on one entry of Impl::groups. The pointers lead into the map's nodes, which
// stay in place until the next gather clears the map.
struct GroupRef {
    int queue;
    float distance;
    std::size_t first;  // when the group's first renderer came in the gathering
    const DrawKey* key;
    const std::vector<glm::mat4>* mats;
};

// One submesh of one renderer. Transparent draws are not grouped, as each must take its own place
// in the back-to-front order.
struct TransparentItem {
    float distance;
    const MeshRenderer* renderer;
    std::uint32_t submesh;
    const Material* material;
};

// Must equal the array sizes and the loop limit in kMeshFs, since setMaterial uploads this many
// entries.
constexpr int kMaxPointLights = 4;

// A rect in GL's terms: origin bottom-left, whole pixels.
struct PixelBox {
    GLint x, y;
    GLsizei width, height;
};

}  // namespace

struct GlRenderer::Impl {
    bool es = false;
    // One compiled mesh program per feature set (see variantKey).
    struct MeshProgram {
        GLuint id = 0;
        Uniforms u;
        std::uint64_t stamp = 0;  // the camera pass whose uniforms it holds
    };
    const char* header = kHeaderDesktop;
    std::map<int, MeshProgram> meshPrograms;
    // Feature sets that did not build, remembered so that their shaders are not compiled and
    // logged again at each draw.
    std::set<int> failedPrograms;
    // Counts camera passes. setPassUniforms raises it before drawing, so a new program, whose
    // stamp is 0, never looks up to date.
    std::uint64_t passStamp = 0;
    // Uniforms shared by every mesh program in one camera pass.
    struct PassUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 camPos{0.0f}, sunDir{0, -1, 0}, sunColor{0.0f};
        glm::vec3 ambSky{0.0f}, ambEquator{0.0f}, ambGround{0.0f}, rimColor{0.0f};
        int pointCount = 0;
        glm::vec4 pointPos[kMaxPointLights]{};
        glm::vec3 pointColor[kMaxPointLights]{};
        glm::vec4 fogParams{0.0f};
        glm::vec3 fogColor{0.0f};
        int fogMode = 0;
    } pass;
    GLuint skyProgram = 0, uiProgram = 0, uiPlainProgram = 0;
    Uniforms skyU, uiU, uiPlainU;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;  // in matrices
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint whiteTex = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::uint64_t frames = 0;
    // Error codes already logged, so that one repeating each frame does not flood the log.
    std::set<GLenum> reportedErrors;

    // The offscreen target of scaled views, made on first use and remade when its size changes.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    bool sceneFailed = false;  // the target could not be made: views draw unscaled
    GLuint upscaleProgram = 0;
    bool upscaleFailed = false;
    // Scale applied to the rects of views and lists while they draw into the target (across,
    // down): the target's share of each side, so a full-window view fills it exactly.
    glm::vec2 viewScale{1.0f};

    // A rect of window pixels as it falls in what is drawn now (the scaled target or the
    // framebuffer); sides no smaller than `minSide`. Scaled edges are rounded on their own, so
    // views side by side still meet.
    bool scaled() const { return viewScale != glm::vec2(1.0f); }
    // Rounding both edges, rather than a start and a width, makes neighbours share a border. At
    // scale 0.5 a view from 0 to 333 ends at 166.5, rounded to 167, and the next one starting at
    // 333 begins at 167 too.
    PixelBox box(const Rect& r, GLsizei minSide) const {
        if (!scaled()) {
            return {static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                    std::max(minSide, static_cast<GLsizei>(r.width + 0.5f)),
                    std::max(minSide, static_cast<GLsizei>(r.height + 0.5f))};
        }
        const glm::vec2 s = viewScale;
        const auto x0 = static_cast<GLint>(std::lround(r.x * s.x));
        const auto y0 = static_cast<GLint>(std::lround(r.y * s.y));
        const auto x1 = static_cast<GLint>(std::lround((r.x + r.width) * s.x));
        const auto y1 = static_cast<GLint>(std::lround((r.y + r.height) * s.y));
        return {x0, y0, std::max(minSide, x1 - x0), std::max(minSide, y1 - y0)};
    }
    // Makes (or remakes) the scaled target at this size; false (logged once) when the driver
    // cannot draw into it.
    bool sceneTarget(int w, int h);
    void freeSceneTarget();

    // Per-draw scratch, kept to avoid allocations.
    std::map<DrawKey, std::vector<glm::mat4>> groups;
    // Distance from the camera to the group's nearest box, and when its first renderer came.
    std::map<DrawKey, std::pair<float, std::size_t>> groupNearest;
    std::vector<TransparentItem> transparent;
    std::vector<GroupRef> order;
    std::vector<glm::mat4> instanceData;

    bool glReady = false;  // init() ran with a context: there are GL objects to free

    // The context must still be current when this runs. GL's delete calls skip the name 0, so
    // objects that init never got to need no check.
    ~Impl() {
        // With no context ever made, GL cannot even be asked to free nothing.
        if (!glReady) return;
        for (auto& [k, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [k, t] : textures)
            glDeleteTextures(1, &t.id);
        for (auto& [k, p] : meshPrograms)
            glDeleteProgram(p.id);
        if (skyProgram) glDeleteProgram(skyProgram);
        if (uiProgram) glDeleteProgram(uiProgram);
        if (uiPlainProgram) glDeleteProgram(uiPlainProgram);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &uiIbo);
        glDeleteTextures(1, &whiteTex);
        freeSceneTarget();
        if (upscaleProgram) glDeleteProgram(upscaleProgram);
    }

    // Finds or makes the GPU copy of a mesh and brings it up to date. The vertex array is built
    // once; the buffers are filled again whenever the mesh's version differs from the uploaded
    // one. The returned pointer belongs to the map and lasts until purge drops the entry.
    GpuMesh* gpuMesh(const std::shared_ptr<Mesh>& mesh) {
        auto& g = meshes[mesh.get()];
        // The map is keyed by address, and a new mesh may be allocated where a dead one was. The
        // owner check notices this and resets the version, while the GL objects are used again.
        if (g.owner.expired() || g.owner.lock() != mesh) {
            g.owner = mesh;
            g.version = 0;
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // One vertex is 12 floats, or 48 bytes: position at byte 0, normal at 12, colour at 24
            // and uv at 40.
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(10 * sizeof(float)));
            // The index buffer binding is stored in the vertex array, so it must be made while
            // that array is bound. The upload below then reaches the right buffer by binding the
            // array alone.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // The divisor of 1 moves these four columns on once per instance instead of once per
            // vertex. Their pointers are left to pointInstances, which sets them before each draw.
            for (int i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(4 + i);
                glVertexAttribDivisor(4 + i, 1);
            }
            glBindVertexArray(0);
        }
        if (g.version != mesh->version()) {
            g.version = mesh->version();
            std::vector<float> data;
            const std::size_t n = mesh->positions.size();
            data.reserve(n * 12);
            for (std::size_t i = 0; i < n; ++i) {
                const glm::vec3 p = mesh->positions[i];
                // Attribute lists shorter than the positions are filled up with an upward normal,
                // white and a zero uv, so each vertex still has its 12 floats.
                const glm::vec3 nr =
                    i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
                const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
                const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
                data.insert(data.end(),
                            {p.x, p.y, p.z, nr.x, nr.y, nr.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                         data.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                         mesh->indices.data(), GL_STATIC_DRAW);
            glBindVertexArray(0);
        }
        return &g;
    }

    // Returns the GL texture for an engine texture, uploading it when its version has changed. A
    // null texture gives the white one without binding it, so callers bind the result themselves.
    // The upload binds on whichever texture unit is active, and both callers select unit 0 first.
    GLuint gpuTexture(const std::shared_ptr<Texture>& tex) {
        if (!tex) return whiteTex;
        auto& g = textures[tex.get()];
        if (g.owner.expired() || g.owner.lock() != tex) {
            g.owner = tex;
            g.version = 0;
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        const bool wantMips = tex->filter == FilterMode::Trilinear;
        if (g.version != tex->version()) {
            g.version = tex->version();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, tex->pixels().data());
            // The new pixels replace only the largest level; the smaller ones are out of date
            // until they are generated again.
            g.mipmaps = false;
        }
        // Kept apart from the upload, so a texture switched to trilinear later gets its mipmaps
        // without its pixels being sent again.
        if (wantMips && !g.mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            g.mipmaps = true;
        }
        const GLint mag = tex->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint min = tex->filter == FilterMode::Point       ? GL_NEAREST
                          : tex->filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                 : GL_LINEAR;
        const GLint wrap = tex->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Set on each call, because the filter and wrap can be changed without the texture's
        // version changing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.id;
    }

    // Drops GPU copies whose meshes and textures are gone.
    void purge() {
        // Erasing returns the next entry, so the iterator is moved on only when the current one
        // stays.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sends the whole pass's matrices at once. The buffer grows to twice the need and at least 256
    // matrices: 300 matrices make room for 600, or 38400 bytes, and 100 make room for 256. It does
    // not shrink again.
    void uploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (instanceData.size() > instanceCapacity) {
            instanceCapacity = std::max<std::size_t>(instanceData.size() * 2, 256);
        }
        // Orphan, then fill: the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(glm::mat4)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(instanceData.size() * sizeof(glm::mat4)),
                        instanceData.data());
    }

    // Makes the next instanced draw start at matrix `first`. OpenGL 3.3 and ES 3.0 have no draw
    // call with a base instance, so the attribute pointers are moved instead. For `first` 10,
    // column 2 starts at byte 10 * 64 + 2 * 16 = 672. The pointers are stored in the bound vertex
    // array, so the mesh's own must be bound before this is called.
    void pointInstances(std::size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int i = 0; i < 4; ++i) {
            glVertexAttribPointer(
                4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                reinterpret_cast<void*>(first * sizeof(glm::mat4) +
                                        static_cast<std::size_t>(i) * sizeof(glm::vec4)));
        }
    }

    // The feature set a material needs in this pass.
    int variantKey(const Material& m) const {
        // Bit 0 is unlit, bit 1 textured, bits 2 and 3 the fog mode, bit 4 point lights and bit 5
        // specular. A lit, textured material with linear fog and a highlight gives 2 + 4 + 32 =
        // 38. program() takes the key apart with the same shifts, so the two must change together.
        // Unlit materials leave out the light bits, which keeps the number of programs down.
        const bool lit = !m.unlit;
        int key = m.unlit ? 1 : 0;
        if (m.mainTexture()) key |= 2;
        if (m.fog) key |= pass.fogMode << 2;
        if (lit && pass.pointCount > 0) key |= 16;
        if (lit && m.getFloat("_Specular", 0.0f) > 0.0f) key |= 32;
        return key;
    }

    // The program of a feature set, compiled on first use; null when it does not build.
    MeshProgram* program(int key) {
        auto it = meshPrograms.find(key);
        if (it == meshPrograms.end()) {
            if (failedPrograms.count(key)) return nullptr;
            const std::string defines = "#define UNLIT " + std::to_string(key & 1) +
                                        "\n#define TEXTURED " + std::to_string((key >> 1) & 1) +
                                        "\n#define FOG_MODE " + std::to_string((key >> 2) & 3) +
                                        "\n#define POINTS " + std::to_string((key >> 4) & 1) +
                                        "\n#define SPECULAR " + std::to_string((key >> 5) & 1) +
                                        "\n";
            // The defines follow the header because GLSL wants the version line before anything
            // else.
            const std::string head = std::string(header) + defines;
            GLuint id = link(head.c_str(), kMeshVs, kMeshFs, "mesh");
            if (!id) {
                failedPrograms.insert(key);
                return nullptr;
            }
            it = meshPrograms.emplace(key, MeshProgram{}).first;
            it->second.id = id;
            it->second.u.bind(id);
            // Sampler units are kept in the program, so this is set once. It leaves the new
            // program in use, and setMaterial selects its program again afterwards.
            glUseProgram(id);
            glUniform1i(it->second.u["uMainTex"], 0);
        }
        return &it->second;
    }

    // Makes the material's program current with this pass's and the material's uniforms.
    bool setMaterial(const Material& m) {
        // Returns false when the feature set does not build, and the caller then skips the draw.
        // variantKey reads the pass's fog mode and light count, so setPassUniforms must have run
        // by now.
        MeshProgram* p = program(variantKey(m));
        if (!p) return false;
        glUseProgram(p->id);
        Uniforms& u = p->u;
        // Uniform values stay with their program, so the shared ones are sent only on the
        // program's first use in a pass. Later materials with the same program send just their own
        // values.
        if (p->stamp != passStamp) {
            p->stamp = passStamp;
            glUniformMatrix4fv(u["uViewProj"], 1, GL_FALSE, glm::value_ptr(pass.viewProj));
            glUniform3fv(u["uCamPos"], 1, glm::value_ptr(pass.camPos));
            glUniform3fv(u["uSunDir"], 1, glm::value_ptr(pass.sunDir));
            glUniform3fv(u["uSunColor"], 1, glm::value_ptr(pass.sunColor));
            glUniform3fv(u["uAmbSky"], 1, glm::value_ptr(pass.ambSky));
            glUniform3fv(u["uAmbEquator"], 1, glm::value_ptr(pass.ambEquator));
            glUniform3fv(u["uAmbGround"], 1, glm::value_ptr(pass.ambGround));
            glUniform3fv(u["uRimColor"], 1, glm::value_ptr(pass.rimColor));
            glUniform1i(u["uPointCount"], pass.pointCount);
            // All four entries are sent whatever the count; the shader stops at uPointCount, so
            // leftovers from an earlier pass are not read.
            glUniform4fv(u["uPointPos"], kMaxPointLights, glm::value_ptr(pass.pointPos[0]));
            glUniform3fv(u["uPointColor"], kMaxPointLights, glm::value_ptr(pass.pointColor[0]));
            glUniform4fv(u["uFogParams"], 1, glm::value_ptr(pass.fogParams));
            glUniform3fv(u["uFogColor"], 1, glm::value_ptr(pass.fogColor));
        }
        glm::vec2 off = m.textureOffset("_MainTex"), sc = m.textureScale("_MainTex");
        // Scale goes in xy and offset in zw, as the vertex shader computes uv * xy + zw.
        glUniform4f(u["uTexST"], sc.x, sc.y, off.x, off.y);
        glUniform4fv(u["uColor"], 1, glm::value_ptr(m.color("_Color")));
        glm::vec3 em =
            m.hasColor("_EmissionColor") ? glm::vec3(m.color("_EmissionColor")) : glm::vec3(0.0f);
        glUniform3fv(u["uEmission"], 1, glm::value_ptr(em));
        glUniform1f(u["uSpecular"], m.getFloat("_Specular", 0.0f));
        // A material that does not set _Rim still gets a rim of 0.25, whereas a missing _Specular
        // means no highlight.
        glUniform1f(u["uRim"], m.getFloat("_Rim", 0.25f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpuTexture(m.mainTexture()));
        // Culling is switched both ways here, since the previous material may have left it in
        // either state.
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        return true;
    }

    // A camera's pass, in order: the viewport cleared; the renderers in view gathered (opaque
    // ones grouped for instancing, transparent ones listed); the draws sorted and their matrices
    // packed into the instance buffer; the pass's uniforms set; then drawn: opaque groups, the
    // sky behind them, transparent ones back to front.
    void clearView(const Camera& camera, const RenderSettings& rs);
    void gather(const Camera& camera, const FrameHost* host, const RenderSettings& rs,
                const glm::mat4& viewProj, const glm::vec3& camPos, RenderStats& stats);
    void sortDraws();
    // Fills `groupStart` with where each group's matrices begin; returns where the transparent
    // ones begin.
    std::size_t packInstances(std::vector<std::size_t>& groupStart);
    void setPassUniforms(const FrameHost* host, const RenderSettings& rs, const glm::mat4& viewProj,
                         const glm::vec3& camPos);
    // Returns the material left bound.
    const Material* drawOpaque(const std::vector<std::size_t>& groupStart, RenderStats& stats);
    void drawSky(const RenderSettings& rs, const glm::mat4& viewProj, RenderStats& stats);
    void drawTransparent(std::size_t transparentStart, const Material* bound, RenderStats& stats);
};

// Makes no GL calls, so a renderer can be built before there is a context.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as deleting through the unique_ptr needs it.
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Builds the sky and UI programs and the shared buffers; ready_
// becomes true only if all of that worked, and until then the drawing methods return at once.
bool GlRenderer::init() {
    auto& d = *impl_;
    // Set before anything can fail, so the destructor also frees what a half-finished init made.
    d.glReady = true;
    d.es = gl::isEs();
    const char* header = d.es ? kHeaderEs : kHeaderDesktop;
    log()->info("GL {} ({}), shaders for {}",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                d.es ? "GLSL ES 3.00" : "GLSL 3.30");
    d.header = header;
    // Mesh programs are compiled when a material first needs one (program()): a screen of
    // panels and text, like the boot screen, never waits for the largest shader. One that does
    // not build is logged, and its draws skipped.
    d.skyProgram = link(header, kSkyVs, kSkyFs, "sky");
    d.uiProgram = link(header, kUiVs, kUiFs, "ui");
    d.uiPlainProgram = link(header, kUiVs, kUiPlainFs, "ui-plain");
    // Even one missing program leaves the renderer not ready; link has already logged the reason.
    if (!d.skyProgram || !d.uiProgram || !d.uiPlainProgram) return ready_ = false;
    d.skyU.bind(d.skyProgram);
    d.uiU.bind(d.uiProgram);
    d.uiPlainU.bind(d.uiPlainProgram);

    glGenBuffers(1, &d.instanceVbo);
    glGenVertexArrays(1, &d.emptyVao);
    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiVbo);
    glGenBuffers(1, &d.uiIbo);
    // The vertex array records the UI vertex layout and the index buffer, so drawList only has to
    // bind it and refill the two buffers.
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
    glBindVertexArray(0);

    // White leaves the colour it is multiplied with unchanged, so this texel can stand in wherever
    // there is no texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.whiteTex);
    glBindTexture(GL_TEXTURE_2D, d.whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With a single level the texture would count
    // as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glUseProgram(d.uiProgram);
    glUniform1i(d.uiU["uTex"], 0);
    glUseProgram(0);
    // Draining the error queue here also means that later checks do not report errors made during
    // setup.
    ready_ = checkErrors("init");
    return ready_;
}

// Starts a frame: stores the framebuffer size, clears the statistics and goes back to the window
// at full scale. The sizes are stored even when the renderer is not ready, because readPixels
// sizes its result from them.
void GlRenderer::beginFrame(int w, int h) {
    fbWidth_ = w;
    fbHeight_ = h;
    viewsWidth_ = w;
    viewsHeight_ = h;
    stats_ = {};
    impl_->viewScale = glm::vec2(1.0f);
    if (!ready_) return;
    // GPU copies of dead meshes and textures are looked for once in 120 frames, so they may
    // outlive their owners by up to that long.
    if (++impl_->frames % 120 == 0) impl_->purge();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
}

void GlRenderer::clearAll(glm::vec4 c) {
    if (!ready_) return;
    // glClear obeys the scissor box and the depth mask, so a box left by an earlier view would
    // limit the clear, and a closed mask would keep the old depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---------------------------------------------------------------- scaled views

void GlRenderer::Impl::freeSceneTarget() {
    // The names go back to 0 afterwards, so calling this again does nothing and sceneTarget sees
    // that there is no target.
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
}

// Leaves the target bound when it returns true. The same size as last time only binds the existing
// objects; any other size frees them and builds new ones.
bool GlRenderer::Impl::sceneTarget(int w, int h) {
    // A failed target is not tried again, so the error is logged once and views stay unscaled from
    // then on.
    if (sceneFailed) return false;
    if (sceneFbo && sceneWidth == w && sceneHeight == h) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }
    freeSceneTarget();
    // RGBA8 colour and 24-bit depth: both can be drawn into on GL 3.3, GLES 3.0 and WebGL 2.
    glGenTextures(1, &sceneColor);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    // On desktop GL in BGRA order, the window's own: Mesa then keeps it in the layout its
    // software rasterizer stretches fastest. GLES takes RGBA only.
#ifdef GL_BGRA
    const GLenum order = es ? GL_RGBA : GL_BGRA;
#else
    const GLenum order = GL_RGBA;
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, order, GL_UNSIGNED_BYTE, nullptr);
    // The linear filter smooths the stretched picture and needs no mipmaps. Clamping keeps the
    // samples at the border from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log()->error("no offscreen target for scaled views (status 0x{:04x}); drawn unscaled",
                     static_cast<unsigned>(status));
        // The window's framebuffer has to be bound again here, as the caller goes on to draw the
        // views straight into it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        freeSceneTarget();
        sceneFailed = true;
        return false;
    }
    sceneWidth = w;
    sceneHeight = h;
    return true;
}

// Sends the following views into a smaller target. On false nothing is redirected and views draw
// at full size; on true endScaledViews must follow, or the picture never reaches the window. It
// relies on the framebuffer size from beginFrame.
bool GlRenderer::beginScaledViews(float scale) {
    if (!ready_) return false;
    auto& d = *impl_;
    const float s = RenderScale::clamp(scale);
    if (s >= RenderScale::kMax || fbWidth_ <= 0 || fbHeight_ <= 0) return false;
    // The stretching program is built on the first scaled frame; a failure is remembered instead
    // of being tried again each frame.
    if (!d.upscaleProgram && !d.upscaleFailed) {
        d.upscaleProgram = link(d.header, kUpscaleVs, kUpscaleFs, "upscale");
        d.upscaleFailed = d.upscaleProgram == 0;
        if (d.upscaleProgram) {
            glUseProgram(d.upscaleProgram);
            glUniform1i(glGetUniformLocation(d.upscaleProgram, "uTex"), 0);
        }
    }
    if (d.upscaleFailed) return false;
    const glm::ivec2 size = RenderScale::targetSize(fbWidth_, fbHeight_, s);
    if (size == glm::ivec2(fbWidth_, fbHeight_)) return false;  // too small a window to scale
    if (!d.sceneTarget(size.x, size.y)) return false;
    // Taken from the target's whole-pixel size rather than from `s`. If a window 1001 wide gets a
    // target 501 wide, the factor is 501 / 1001, and a full-width view ends exactly at 501, where
    // 0.5 would give 500.5.
    d.viewScale = {static_cast<float>(size.x) / static_cast<float>(fbWidth_),
                   static_cast<float>(size.y) / static_cast<float>(fbHeight_)};
    viewsWidth_ = size.x;
    viewsHeight_ = size.y;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    return true;
}

// Stretches the target over the window. Without a matching beginScaledViews that returned true,
// the scale is still 1 and this does nothing.
void GlRenderer::endScaledViews() {
    auto& d = *impl_;
    if (!ready_ || !d.scaled()) return;
    // Back to 1 before anything else is drawn, so that lists and views after this use window
    // pixels again.
    d.viewScale = glm::vec2(1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth_, fbHeight_);
    // The quad has to cover the whole window as it is, so nothing left over from the views may
    // test, cull or blend it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(d.upscaleProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.sceneColor);
    // The vertices come from gl_VertexID, but a core profile still wants some vertex array bound
    // in order to draw.
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// ---------------------------------------------------------------- a camera's pass

void GlRenderer::Impl::clearView(const Camera& camera, const RenderSettings& rs) {
    // At least one pixel each way, so a very thin view still has a valid area to draw in.
    const auto [vx, vy, vw, vh] = box(camera.pixelRect(), 1);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so it is the scissor box that keeps one camera from wiping its
    // neighbour's view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);

    switch (camera.clearFlags) {
        case ClearFlags::Sky:
        case ClearFlags::SolidColor: {
            glm::vec4 bg = camera.backgroundColor;
            // The horizon colour shows through wherever drawSky leaves out cells below the
            // horizon.
            if (camera.clearFlags == ClearFlags::Sky && rs.skybox)
                bg = rs.skybox->color("_HorizonColor");
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case ClearFlags::DepthOnly:
            // Keeps the colours already drawn, so this view lies on top of them without being
            // hidden by their depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
}

// Fills `groups`, `groupNearest` and `transparent` with what this camera can see, after emptying
// them of the last pass. Each submesh goes to one side or the other according to its material, so
// a single renderer can have parts in both. The `culled` figure counts submeshes, not renderers.
void GlRenderer::Impl::gather(const Camera& camera, const FrameHost* host, const RenderSettings& rs,
                              const glm::mat4& viewProj, const glm::vec3& camPos,
                              RenderStats& stats) {
    const Frustum frustum(viewProj);
    // Past the end of linear fog a renderer comes out as flat fog colour; over a sky that fades
    // to (nearly) that colour at the horizon it cannot be told from the sky, so it is left out
    // (llvmpipe is spared its triangles and pixels). Over a solid background it is drawn.
    const bool fogHides =
        rs.fog && rs.fogMode == FogMode::Linear && rs.fogEnd > rs.fogStart &&
        camera.clearFlags == ClearFlags::Sky && rs.skybox &&
        glm::length(glm::vec3(rs.skybox->color("_HorizonColor")) - glm::vec3(rs.fogColor)) < 0.1f;
    groups.clear();
    groupNearest.clear();
    transparent.clear();
    instanceData.clear();
    for (auto* r : MeshRenderer::all(host)) {
        const auto& mesh = r->mesh();
        if (!mesh || mesh->indices.empty() || r->materials().empty()) continue;
        const std::size_t subs = mesh->submeshCount();
        if (!frustum.intersects(r->worldBounds())) {
            stats.culled += static_cast<int>(subs);
            continue;
        }
        // Uploaded here so that the draw steps, which only look the mesh up, find it. Renderers
        // out of view never reach this line, so their meshes are not uploaded for this camera.
        gpuMesh(mesh);
        const glm::mat4& model = r->transform().localToWorld();
        const Bounds& wb = r->worldBounds();
        // Distance to the box, not its centre: a long road piece under the camera is near.
        const glm::vec3 outside =
            glm::max(glm::abs(camPos - wb.center) - wb.extents, glm::vec3(0.0f));
        // For a box at the origin with half extents (50, 1, 5) and a camera at (40, 3, 0), what
        // lies outside is (0, 2, 0). The distance is 2, though the centre is about 40 away.
        const float boxDistance = glm::length(outside);
        for (std::size_t s = 0; s < subs; ++s) {
            const Material* m = r->materialFor(s);
            if (fogHides && m->fog && boxDistance >= rs.fogEnd) {
                ++stats.culled;
                continue;
            }
            if (m->transparent) {
                // Transparent parts are sorted by the centre of the box. A camera inside several
                // large boxes would be at distance 0 from each of them, which gives no order.
                float dist = glm::length(r->worldBounds().center - camPos);
                transparent.push_back({dist, r, static_cast<std::uint32_t>(s), m});
            } else {
                const DrawKey key{mesh.get(), static_cast<std::uint32_t>(s), m};
                groups[key].push_back(model);
                // The map's size is read before the insertion, so the first key gets 0, the second
                // 1 and so on. For a key already present emplace changes nothing, and only the
                // nearest distance is lowered below.
                auto [it, fresh] =
                    groupNearest.emplace(key, std::pair{boxDistance, groupNearest.size()});
                if (!fresh) it->second.first = std::min(it->second.first, boxDistance);
            }
        }
    }
}

void GlRenderer::Impl::sortDraws() {
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) {
                  // The queue comes first and overrules distance. Within a queue the farthest goes
                  // first, because blending needs what lies behind to be drawn already.
                  if (a.material->renderQueue != b.material->renderQueue)
                      return a.material->renderQueue < b.material->renderQueue;
                  return a.distance > b.distance;
              });
    // Near groups first, so early depth rejection spares the ground behind them.
    order.clear();
    // Only pointers to the keys and matrices are sorted; the matrices themselves stay in the map
    // until packInstances copies them.
    for (auto& [key, mats] : groups) {
        const auto& [distance, first] = groupNearest[key];
        order.push_back({key.material->renderQueue, distance, first, &key, &mats});
    }
    // Groups at the same distance go in the order their renderers came, never by where their
    // meshes happen to lie in memory: the picture is the same on every run.
    std::sort(order.begin(), order.end(), [](const GroupRef& a, const GroupRef& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.first < b.first;
    });
}

// Lays out the matrices in drawing order, so it must come after sortDraws. Two groups of 3 and 2
// matrices start at 0 and 3; transparent ones follow from 5, one each in their sorted order.
std::size_t GlRenderer::Impl::packInstances(std::vector<std::size_t>& groupStart) {
    groupStart.reserve(groups.size());
    for (auto& g : order) {
        groupStart.push_back(instanceData.size());
        instanceData.insert(instanceData.end(), g.mats->begin(), g.mats->end());
    }
    const std::size_t transparentStart = instanceData.size();
    for (auto& t : transparent)
        instanceData.push_back(t.renderer->transform().localToWorld());
    // A single upload serves the whole pass, and the draws then only move their attribute pointers
    // within the buffer.
    if (!instanceData.empty()) uploadInstances();
    return transparentStart;
}

// Works out lights, ambient, rim and fog once for the pass. It sends nothing to GL: setMaterial
// does that when a program is first used.
void GlRenderer::Impl::setPassUniforms(const FrameHost* host, const RenderSettings& rs,
                                       const glm::mat4& viewProj, const glm::vec3& camPos) {
    auto& pu = pass;
    // The new number marks the shared uniforms of every program as out of date.
    ++passStamp;
    pu.viewProj = viewProj;
    pu.camPos = camPos;
    // With no directional light in the scene the direction is still one that can be normalized,
    // while the black colour means that it adds no light.
    glm::vec3 sunDir(0.3f, -1.0f, 0.4f), sunColor(0.0f);
    std::vector<const Light*> points;
    // Starting below zero lets a light of intensity 0 be chosen too. Only the strongest
    // directional light counts, and on a tie the first one found stays.
    float bestSun = -1.0f;
    for (auto* l : Light::all(host)) {
        if (l->type == LightType::Directional) {
            if (l->intensity > bestSun) {
                bestSun = l->intensity;
                sunDir = l->direction();
                sunColor = glm::vec3(l->color) * l->intensity;
            }
        } else {
            points.push_back(l);
        }
    }
    // The nearest point lights to the camera: one set per view keeps batches whole.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->transform().position() - camPos) <
               glm::length(b->transform().position() - camPos);
    });
    // Lights beyond the four nearest are dropped for this view. The distance is taken from the
    // camera, not from each object, so a light close to a far object may be left out.
    const int pointCount = std::min<int>(kMaxPointLights, static_cast<int>(points.size()));
    for (int i = 0; i < pointCount; ++i) {
        pu.pointPos[i] = glm::vec4(points[static_cast<std::size_t>(i)]->transform().position(),
                                   points[static_cast<std::size_t>(i)]->range);
        pu.pointColor[i] = glm::vec3(points[static_cast<std::size_t>(i)]->color) *
                           points[static_cast<std::size_t>(i)]->intensity;
    }
    pu.pointCount = pointCount;
    pu.sunDir = glm::normalize(sunDir);
    pu.sunColor = sunColor;
    // Straight up, sideways and straight down: the vertex shader blends between these three by the
    // height of the normal.
    pu.ambSky = rs.ambientFor({0, 1, 0});
    pu.ambEquator = rs.ambientFor({1, 0, 0});
    pu.ambGround = rs.ambientFor({0, -1, 0});
    glm::vec3 rimColor = rs.skybox ? glm::vec3(rs.skybox->color("_HorizonColor"))
                                   : glm::vec3(rs.ambientFor({1, 0, 0}));
    pu.rimColor = rimColor;
    // These numbers become FOG_MODE in the shaders: 0 none, 1 linear, 2 exponential and 3 squared
    // exponential. variantKey gives them two bits, so 3 is the largest that fits.
    int fogMode = 0;
    if (rs.fog)
        fogMode = rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
    pu.fogMode = fogMode;
    pu.fogParams = {rs.fogStart, rs.fogEnd, rs.fogDensity, 0.0f};
    pu.fogColor = glm::vec3(rs.fogColor);
}

// Draws each group with one instanced call. `groupStart` must have been filled from the same
// `order`, because the two are walked side by side. Returns the material still bound, so the
// transparent draws can go on from it, or null if the last one could not be set.
const Material* GlRenderer::Impl::drawOpaque(const std::vector<std::size_t>& groupStart,
                                             RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles that run clockwise on the screen are front faces, the opposite of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    const Material* bound = nullptr;
    std::size_t gi = 0;
    for (auto& g : order) {
        const DrawKey& key = *g.key;
        const std::vector<glm::mat4>& mats = *g.mats;
        // Moved on before any of the skips below; otherwise a skipped group would leave all later
        // ones with the wrong matrices.
        const std::size_t first = groupStart[gi++];
        auto it = meshes.find(key.mesh);
        if (it == meshes.end()) continue;
        if (key.material != bound) {
            // After a failure `bound` is null, so the next group asks again; that is cheap, as
            // program() remembers the feature sets that failed.
            bound = setMaterial(*key.material) ? key.material : nullptr;
            if (!bound) continue;
        }
        const SubMesh sm = key.mesh->submesh(key.submesh);
        if (sm.indexCount == 0) continue;
        glBindVertexArray(it->second.vao);
        pointInstances(first);
        // GL takes the start as a byte offset into the index buffer: index 300 is byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(sm.firstIndex * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(mats.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(mats.size());
        stats.triangles += static_cast<long>(sm.indexCount / 3 * mats.size());
    }
    return bound;
}

// Fills in the background with the gradient grid. It needs a skybox material, which renderCamera
// checks before calling.
void GlRenderer::Impl::drawSky(const RenderSettings& rs, const glm::mat4& viewProj,
                               RenderStats& stats) {
    // After the opaque pass: only pixels nothing covered are filled.
    glEnable(GL_DEPTH_TEST);
    // The sky sits at depth 1, the very value the buffer was cleared to, so a plain less-than test
    // would reject all of it.
    glDepthFunc(GL_LEQUAL);
    // The sky only has to fill the gaps, so it leaves the depth as the opaque groups wrote it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram);
    glUniformMatrix4fv(skyU["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(skyU["uTop"], 1, glm::value_ptr(glm::vec3(rs.skybox->color("_TopColor"))));
    glUniform3fv(skyU["uHorizon"], 1, glm::value_ptr(glm::vec3(rs.skybox->color("_HorizonColor"))));
    glUniform3fv(skyU["uBottom"], 1, glm::value_ptr(glm::vec3(rs.skybox->color("_BottomColor"))));
    glUniform1f(skyU["uExponent"], rs.skybox->getFloat("_Exponent", 1.0f));
    glUniform2i(skyU["uGrid"], kSkyColumns, kSkyRows);
    glUniform1i(skyU["uBelowHorizon"], rs.skyBelowHorizon ? 1 : 0);
    glBindVertexArray(emptyVao);
    // Two triangles a cell: 8 * 48 * 6 = 2304 vertices.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::drawTransparent(std::size_t transparentStart, const Material* bound,
                                       RenderStats& stats) {
    // Leaving early also leaves the blend and depth state as it was.
    if (transparent.empty()) return;
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque picture stays opaque: 0.5 drawn over 1 gives
    // 0.5 + 0.5 = 1, whereas the colour's factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent parts are still hidden by nearer solid ones, but write no depth, so they do not
    // cut holes in each other.
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < transparent.size(); ++i) {
        const auto& t = transparent[i];
        const Mesh* mesh = t.renderer->mesh().get();
        auto it = meshes.find(mesh);
        if (it == meshes.end()) continue;
        if (t.material != bound) {
            bound = setMaterial(*t.material) ? t.material : nullptr;
            if (!bound) continue;
        }
        const SubMesh sm = mesh->submesh(t.submesh);
        if (sm.indexCount == 0) continue;
        glBindVertexArray(it->second.vao);
        // packInstances stored these matrices in this same order, so item `i` has its matrix `i`
        // places after the opaque ones.
        pointInstances(transparentStart + i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(sm.firstIndex * sizeof(std::uint32_t)), 1);
        ++stats.drawCalls;
        ++stats.instances;
        stats.triangles += sm.indexCount / 3;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one camera's view. Each step needs the one before it: sorting reads what gather collected,
// packing follows the sorted order, and drawing needs both the uploaded matrices and this pass's
// uniforms.
void GlRenderer::renderCamera(const Camera& camera, const FrameHost* host) {
    if (!ready_) return;
    auto& d = *impl_;
    const RenderSettings& rs = RenderSettings::current();
    const glm::mat4 viewProj = camera.viewProjection();
    const glm::vec3 camPos = camera.transform().position();
    d.clearView(camera, rs);
    // Gather: opaque renderers grouped for instancing, transparent ones listed for sorting.
    d.gather(camera, host, rs, viewProj, camPos, stats_);
    d.sortDraws();
    std::vector<std::size_t> groupStart;
    const std::size_t transparentStart = d.packInstances(groupStart);
    // Frame-wide uniforms.
    d.setPassUniforms(host, rs, viewProj, camPos);
    const Material* bound = d.drawOpaque(groupStart, stats_);
    if (camera.clearFlags == ClearFlags::Sky && rs.skybox) {
        d.drawSky(rs, viewProj, stats_);
        // The sky has switched the program and turned culling off, so the next transparent draw
        // must set its material afresh even if it is the one used last.
        bound = nullptr;
    }
    d.drawTransparent(transparentStart, bound, stats_);
    glBindVertexArray(0);
}

// Draws a UI list over what is already there, batch by batch in list order. The rect is both
// viewport and scissor box, so `mvp` has to map onto that rect rather than the whole window. While
// views are scaled the rect shrinks with them.
void GlRenderer::drawList(const DrawList2D& list, const glm::mat4& mvp, const Rect& scissor,
                          bool depthTest) {
    if (!ready_ || list.empty()) return;
    auto& d = *impl_;
    glEnable(GL_SCISSOR_TEST);
    // A side of 0 is allowed here, unlike in a camera's view: a list clipped away entirely should
    // draw nothing.
    const auto [sx, sy, sw, sh] = d.box(scissor, 0);
    glScissor(sx, sy, sw, sh);
    glViewport(sx, sy, sw, sh);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bound before the uploads, because the index buffer is reached through this vertex array.
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Two programs: runs of plain colour skip the texture. Each gets this list's matrix once.
    GLuint current = 0;
    // A uniform stays with its program when another is selected, so switching back and forth
    // between the two needs no second upload of the matrix.
    bool plainSet = false, texturedSet = false;
    for (const auto& b : list.batches()) {
        if (b.indexCount == 0) continue;
        const bool plain = !b.texture;
        const GLuint program = plain ? d.uiPlainProgram : d.uiProgram;
        if (program != current) {
            current = program;
            glUseProgram(program);
            bool& set = plain ? plainSet : texturedSet;
            if (!set) {
                set = true;
                Uniforms& u = plain ? d.uiPlainU : d.uiU;
                glUniformMatrix4fv(u["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
            }
        }
        // Bound again after gpuTexture, which may already have done so; for runs without a texture
        // the plain program samples nothing.
        if (!plain) glBindTexture(GL_TEXTURE_2D, d.gpuTexture(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstIndex * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += b.indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The depth mask is opened again because a later glClear would otherwise leave the depth
    // buffer as it is.
    glDepthMask(GL_TRUE);
}

// Blocks until GL has carried out all the commands given so far.
void GlRenderer::finish() const {
    if (ready_) glFinish();
}

// Returns the picture as RGBA bytes, bottom row first, as GL stores it: 640 by 480 gives 1228800
// bytes. It reads whichever framebuffer is bound, so scaled views must have been ended first. When
// the renderer is not ready the result has the full size but is all zeros.
std::vector<std::uint8_t> GlRenderer::readPixels() const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(fbWidth_) *
                                 static_cast<std::size_t>(fbHeight_) * 4);
    if (!ready_ || px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Empties GL's error queue, which hands out one error per call. Each code is logged only the first
// time, with the place where it was noticed, but any error makes the result false, logged or not.
bool GlRenderer::checkErrors(const char* where) {
    bool ok = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ok = false;
        if (impl_->reportedErrors.insert(e).second)
            log()->error("GL error 0x{:04x} in {}", static_cast<unsigned>(e), where);
    }
    return ok;
}

}  // namespace eng
