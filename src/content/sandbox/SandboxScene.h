#pragma once
// A small scene for checking the engine end to end: a probe that counts frames and ticks, and
// moves with the input.

#include "engine/core/Component.h"
#include "engine/scenes/SceneDirector.h"

namespace content {

class SandboxProbe : public eng::Component {
  public:
    static void bind(eng::Binder<SandboxProbe>& b);

    void start() override;
    void update() override;
    void Tick();

    // Frames seen by every probe of the program.
    static int updates;
    // The "Horizontal" and "Vertical" axes as last read.
    static float horizontal;
    static float vertical;
    // The probe published for scripts.
    static eng::Ref<SandboxProbe> Static;

    int ticks = 0;
    float speed = 5.0f;
    std::string label = "probe";
};

// Builds the sandbox scene.
void buildSandboxScene(eng::SceneBuild& build);

}  // namespace content
