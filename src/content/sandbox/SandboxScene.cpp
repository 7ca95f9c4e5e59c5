/*
 * Builds a small scene around a probe that slides along x with the horizontal axis and counts its
 * updates and ticks. The update count and axis values are static, so they are shared between
 * probes and outlast each one.
 */
#include "content/sandbox/SandboxScene.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"

namespace content {

int SandboxProbe::updates = 0;
float SandboxProbe::horizontal = 0;
float SandboxProbe::vertical = 0;
eng::Ref<SandboxProbe> SandboxProbe::Static;

void SandboxProbe::bind(eng::Binder<SandboxProbe>& b) {
    b.method("Tick", &SandboxProbe::Tick);
    b.value("updates", &SandboxProbe::updates);
    b.value("horizontal", &SandboxProbe::horizontal);
    b.value("vertical", &SandboxProbe::vertical);
    b.value("ticks", &SandboxProbe::ticks);
    b.value("speed", &SandboxProbe::speed);
    b.value("label", &SandboxProbe::label);
    b.getter("x", [](SandboxProbe& p) { return p.transform().position().x; });
    b.instance("Static", &SandboxProbe::Static);
}

void SandboxProbe::start() {
    // With several probes, the one started last takes over this reference.
    Static = this;
    schedule("Tick", 0.5, 0.5);
}

void SandboxProbe::update() {
    ++updates;
    // Without a current input the axes keep their last values, so the probe goes on moving by
    // them.
    if (auto* input = eng::current<eng::ControlInput>()) {
        horizontal = input->axis("Horizontal");
        vertical = input->axis("Vertical");
    }
    // Frame time makes speed a rate per second: speed 2, axis 0.5 and a 0.1 s frame move it 0.1.
    transform().translate(glm::vec3(horizontal, 0, 0) * speed * host().deltaTime());
}

void SandboxProbe::Tick() {
    ++ticks;
}

void buildSandboxScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    build.objects([&host] {
        auto& probe = host.createObject("Probe");
        probe.setTag("Player");
        probe.addComponent<SandboxProbe>();
        auto& panel = host.createObject("Panel");
        host.createObject("Hidden", &panel).setActive(false);
    });
    eng::registerClass<SandboxProbe>();
}

}  // namespace content
