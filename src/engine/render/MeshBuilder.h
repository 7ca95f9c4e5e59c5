#pragma once
// Low-poly shapes made in code, and a builder that merges meshes under transforms into one
// (content puts a bike or a tree together from boxes, cylinders and cones this way).
// Shapes are centred on the origin; faces are flat-shaded unless asked otherwise.

#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace eng {

class MeshBuilder {
  public:
    // A box of `size`.
    static std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.0f),
                                     glm::vec4 color = glm::vec4(1.0f));
    // An upright cylinder (along Y) with caps; `segments` >= 3.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 12, glm::vec4 color = glm::vec4(1.0f),
                                          bool flat = true);
    // An upright cone (apex up) with a base cap; `segments` >= 3.
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                      glm::vec4 color = glm::vec4(1.0f));
    // A UV sphere; `rings` >= 2, `segments` >= 3.
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int rings = 6, int segments = 10,
                                        glm::vec4 color = glm::vec4(1.0f), bool flat = true);
    // A flat ground piece in XZ facing up, split in cells; uvs run 0..uvTiles.
    static std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1,
                                       int cellsZ = 1, glm::vec4 color = glm::vec4(1.0f),
                                       glm::vec2 uvTiles = glm::vec2(1.0f));
    // A quad in XY facing -Z (towards a camera that looks along +Z); uvs 0..1.
    static std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f,
                                      glm::vec4 color = glm::vec4(1.0f));

    // Appends `mesh` moved by `transform`, its colours times `tint`, into submesh `submesh`
    // of the result (the mesh's own submeshes are merged into that one).
    MeshBuilder& add(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                     glm::vec4 tint = glm::vec4(1.0f), int submesh = 0);
    // Appends one triangle, clockwise seen from outside, with the face normal.
    MeshBuilder& triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, int submesh = 0);
    // The merged mesh; the builder is empty afterwards.
    std::shared_ptr<Mesh> build(std::string name = {});

  private:
    std::vector<Mesh> parts_;  // one accumulating mesh per submesh
    Mesh& part(int submesh);
};

}  // namespace eng
