// Bodies drawn between their physics steps: at a steady speed the drawn pose moves by the same
// amount every frame however the 0.02 s steps fall into the frames, a teleport carries the
// picture with it, and game code (and the simulation) never sees the drawn pose.
#include "PhysicsFixture.h"
#include "support/HostFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::test {
namespace {

// Records where the frame draws an object, from inside the host's draw callback.
struct DrawnTrack {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;

    // Largest minus smallest forward move from one frame to the next (0 for a smooth picture),
    // once the first two steps are behind the picture.
    float stepSpread() const {
        float lo = 1e30f, hi = -1e30f;
        for (std::size_t i = 6; i < positions.size(); ++i) {
            const float d = positions[i].z - positions[i - 1].z;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        return hi - lo;
    }
};

struct Interpolation : PhysicsTest {
    DrawnTrack track;

    void drawInto(GameObject& o) {
        host.drawCallback = [this, &o] {
            track.positions.push_back(o.transform().position());
            track.rotations.push_back(o.transform().rotation());
        };
    }
    void frames(int n, double dt) { eng::test::runFrames(host, n, dt); }
    GameObject& rider(bool interpolate, glm::vec3 velocity = {0, 0, 30}) {
        auto& o = box("rider", {0, 0, 0});
        auto& rb = body(o);
        rb.setInterpolate(interpolate);
        o.addComponent<Driver>().velocity = velocity;
        return o;
    }
};

// A 60 Hz display over 0.02 s steps: frames with 0, 1 and 2 steps. The judder the picture had
// before is the "off" figure; with interpolation the spread is rounding only.
TEST_F(Interpolation, ASteadyRideMovesTheSameDistanceEveryDrawnFrame) {
    struct Case {
        bool interpolate;
        float minSpread, maxSpread;
    };
    for (const Case c : {Case{false, 0.5f, 1.3f}, Case{true, 0.0f, 1e-3f}}) {
        host.unloadScene();
        track = {};
        auto& o = rider(c.interpolate);
        drawInto(o);
        frames(120, 1.0 / 60);
        const float spread = track.stepSpread();
        EXPECT_GE(spread, c.minSpread) << "interpolate " << c.interpolate;
        EXPECT_LE(spread, c.maxSpread) << "interpolate " << c.interpolate;
        // The physics pose runs on ahead by less than one step.
        const float lead = o.getComponent<Rigidbody>()->position().z - track.positions.back().z;
        EXPECT_GE(lead, -1e-3f);
        EXPECT_LE(lead, 30.0f * 0.02f + 1e-3f);
    }
}

// Whatever the display's rate, or an uneven one, each drawn frame moves by speed × frame time.
TEST_F(Interpolation, TheDrawnMoveFollowsTheFrameTime) {
    const std::vector<std::pair<const char*, std::vector<double>>> rates = {
        {"144 Hz", {1.0 / 144}},
        {"30 Hz", {1.0 / 30}},
        {"uneven", {1.0 / 50, 1.0 / 70, 1.0 / 90, 1.0 / 40}},
    };
    for (const auto& [name, pattern] : rates) {
        host.unloadScene();
        track = {};
        auto& o = rider(true);
        drawInto(o);
        std::vector<double> dts;
        for (int i = 0; i < 96; ++i)
            dts.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
        for (double dt : dts)
            host.runFrame(dt);
        // From the third frame on, once two steps are behind the picture.
        for (std::size_t i = 8; i < track.positions.size(); ++i) {
            const float moved = track.positions[i].z - track.positions[i - 1].z;
            EXPECT_NEAR(moved, 30.0f * static_cast<float>(dts[i]), 2e-3f) << name << " frame " << i;
        }
    }
}

// Hooks and the simulation see the physics pose: a drawn run steps exactly as an undrawn one.
TEST_F(Interpolation, GameCodeAndTheSimulationNeverSeeTheDrawnPose) {
    auto run = [this](bool drawn) {
        host.unloadScene();
        auto& wall = box("wall", {0.4f, 0, 9});
        (void)wall;
        auto& o = rider(true, {0.5f, 0, 25});
        o.getComponent<Driver>()->setEnabled(false);
        o.getComponent<Rigidbody>()->setVelocity({0.5f, 0, 25});
        glm::vec3 seenInUpdate{0.0f};
        host.drawCallback = {};
        if (drawn) {
            host.drawCallback = [&] {
                // The drawn pose trails the physics one while the picture is made...
                EXPECT_LE(o.transform().position().z,
                          o.getComponent<Rigidbody>()->position().z + 1e-4f);
            };
        }
        std::vector<glm::vec3> trail;
        for (int i = 0; i < 90; ++i) {
            host.runFrame(1.0 / 60);
            seenInUpdate = o.transform().position();
            // ...and outside it the transform holds the physics pose.
            EXPECT_EQ(seenInUpdate, o.getComponent<Rigidbody>()->position());
            trail.push_back(seenInUpdate);
        }
        return trail;
    };
    const auto undrawn = run(false);
    const auto drawn = run(true);
    ASSERT_EQ(undrawn.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(undrawn[i], drawn[i]) << "frame " << i;
    EXPECT_LT(drawn.back().z, 9.0f) << "the wall stopped the body";
}

// A teleport moves the picture with it; nothing is drawn sliding across the gap.
TEST_F(Interpolation, ATeleportTakesThePictureAlong) {
    auto& o = rider(true);
    drawInto(o);
    frames(30, 1.0 / 60);
    auto* rb = o.getComponent<Rigidbody>();
    rb->setPosition({5, 0, 500});
    frames(1, 1.0 / 60);
    const glm::vec3 drawn = track.positions.back();
    EXPECT_FLOAT_EQ(drawn.x, 5.0f);
    EXPECT_NEAR(drawn.z, rb->position().z, 30.0f * 0.02f + 1e-3f);
    EXPECT_GT(drawn.z, 499.0f);
}

// Reads its body's drawnPosition in lateUpdate, as a camera that follows it would.
class DrawnReader : public Component {
  public:
    glm::vec3 seen{0.0f};
    void lateUpdate() override { seen = getComponent<Rigidbody>()->drawnPosition(); }
};

// A kinematic body that game code moves in fixedUpdate (a camera rig) glides the same way, and
// drawnPosition tells other code beforehand where the frame draws it.
TEST_F(Interpolation, AKinematicBodyMovedInStepsGlidesToo) {
    for (bool interpolate : {false, true}) {
        host.unloadScene();
        track = {};
        auto& rig = host.createObject("rig");
        body(rig, true).setInterpolate(interpolate);
        rig.addComponent<Mover>().delta = {0, 0, 0.4f};
        auto& reader = rig.addComponent<DrawnReader>();
        host.drawCallback = [&] {
            track.positions.push_back(rig.transform().position());
            EXPECT_EQ(rig.transform().position(), reader.seen);
        };
        frames(90, 1.0 / 60);
        if (interpolate) {
            EXPECT_LT(track.stepSpread(), 1e-3f);
        } else {
            EXPECT_GT(track.stepSpread(), 0.3f);
        }
    }
}

// A spinning body's drawn rotation turns by the same angle every frame.
TEST_F(Interpolation, ASpinIsEasedToo) {
    auto& o = box("wheel", {0, 0, 0});
    auto& rb = body(o);
    rb.setInterpolate(true);
    rb.setAngularDrag(0);
    rb.setAngularVelocity({0, 3.0f, 0});  // 3 rad/s about y
    drawInto(o);
    frames(60, 1.0 / 60);
    for (std::size_t i = 4; i < track.rotations.size(); ++i) {
        const float turned = glm::angle(glm::inverse(track.rotations[i - 1]) * track.rotations[i]);
        EXPECT_NEAR(turned, 3.0f / 60.0f, 2e-3f) << "frame " << i;
    }
}

// A screenshot taken while the frame is drawn shares the frame's swap; every bracket closes.
TEST_F(Interpolation, NestedDrawBracketsSwapOnce) {
    auto& o = rider(true);
    frames(10, 1.0 / 60);
    const glm::vec3 physics = o.transform().position();
    host.beginDraw();
    const glm::vec3 drawn = o.transform().position();
    host.beginDraw();
    EXPECT_EQ(o.transform().position(), drawn);
    host.endDraw();
    EXPECT_EQ(o.transform().position(), drawn);
    host.endDraw();
    EXPECT_EQ(o.transform().position(), physics);
    host.endDraw();  // an unmatched close does nothing
    EXPECT_EQ(o.transform().position(), physics);
    EXPECT_LT(drawn.z, physics.z);
}

}  // namespace
}  // namespace eng::test
