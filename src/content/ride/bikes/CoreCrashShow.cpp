/*
 * Polls the bike control on the same object until it reads Playerdead, then latches crashed_ and
 * sets off one burst, so the show plays once per component. For the slide time after that, the
 * slider's movement over the ground lays marks and throws more sparks. Sparks, debris and the
 * flash sit in pieces_, which update moves, scales and destroys itself; marks stay put in marks_
 * and go by a delayed destroy. The slide step runs before the pieces step, so new pieces already
 * move in the frame that makes them.
 */
#include "content/ride/bikes/CoreCrashShow.h"

#include "engine/core/FrameHost.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/ride/playerBIKEControl.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {

namespace {

// Shared by all pieces, so the 39 objects of a burst need no meshes of their own. The spark and
// mark boxes are longest in Z, the axis that the yaw angles below turn towards the direction of
// travel.
struct ShowParts {
    std::shared_ptr<eng::Mesh> spark = eng::MeshBuilder::box({0.07f, 0.07f, 0.45f});
    std::shared_ptr<eng::Mesh> chunk = eng::MeshBuilder::box({0.35f, 0.18f, 0.28f});
    std::shared_ptr<eng::Mesh> flash = eng::MeshBuilder::sphere(1.0f, 5, 8);
    std::shared_ptr<eng::Mesh> mark = eng::MeshBuilder::box({0.32f, 0.02f, 1.0f});
    std::shared_ptr<eng::Material> sparkMat = lit("CrashSpark", {1.0f, 0.78f, 0.25f, 1.0f}, true);
    std::shared_ptr<eng::Material> hotMat = lit("CrashSparkHot", {1.0f, 0.97f, 0.8f, 1.0f}, true);
    std::shared_ptr<eng::Material> flashMat = [] {
        auto m = lit("CrashFlash", {1.0f, 0.95f, 0.75f, 0.8f}, true);
        m->transparent = true;
        return m;
    }();
    std::shared_ptr<eng::Material> chunkMat = lit("CrashDebris", {0.2f, 0.21f, 0.24f, 1.0f}, false);
    std::shared_ptr<eng::Material> glassMat = lit("CrashGlass", {0.75f, 0.9f, 1.0f, 1.0f}, true);
    std::shared_ptr<eng::Material> markMat = lit("SkidMark", {0.05f, 0.05f, 0.06f, 1.0f}, true);

    static std::shared_ptr<eng::Material> lit(const char* name, glm::vec4 color, bool glow) {
        auto m = std::make_shared<eng::Material>(name, color);
        m->unlit = glow;
        return m;
    }
};

// Built on the first call and kept until the program ends.
const ShowParts& parts() {
    static const ShowParts kParts;
    return kParts;
}

eng::GameObject& piece(eng::FrameHost& host, const char* name, glm::vec3 at,
                       const std::shared_ptr<eng::Mesh>& mesh,
                       const std::shared_ptr<eng::Material>& mat) {
    auto& o = host.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<eng::MeshRenderer>(mesh, mat);
    return o;
}

}  // namespace

void CoreCrashShow::bind(eng::Binder<CoreCrashShow>& b) {
    b.getter("crashed", [](CoreCrashShow& s) { return s.crashed(); });
    b.getter("effects", [](CoreCrashShow& s) { return s.effects(); });
}

int CoreCrashShow::effects() const {
    int n = 0;
    for (const auto& p : pieces_)
        n += p.object ? 1 : 0;
    for (const auto& m : marks_)
        n += m ? 1 : 0;
    return n;
}

float CoreCrashShow::random(float lo, float hi) {
    return rng_.rangeFloat(lo, hi);
}

void CoreCrashShow::spark(glm::vec3 at, glm::vec3 velocity, float life) {
    const ShowParts& p = parts();
    auto& o = piece(host(), "CrashSpark", at, p.spark, random(0, 1) < 0.3f ? p.hotMat : p.sparkMat);
    pieces_.push_back({&o, velocity, glm::vec3(1.0f), 0.0f, life, false, false});
}

void CoreCrashShow::burst(glm::vec3 at) {
    const ShowParts& p = parts();
    auto& flash = piece(host(), "CrashFlash", at, p.flash, p.flashMat);
    flash.transform().setLocalScale(glm::vec3(0.01f));
    // The sphere has radius 1, so the 2.2 stored here is the flash's peak radius in units.
    pieces_.push_back({&flash, glm::vec3(0.0f), glm::vec3(2.2f), 0.0f, kFlashSeconds, false, true});
    for (int i = 0; i < kSparks; ++i) {
        // Z runs from -6 to 26, with its middle at 10, so most of the spray carries on along +Z.
        const glm::vec3 v{random(-14.0f, 14.0f), random(4.0f, 16.0f), random(-6.0f, 26.0f)};
        spark(at, v, random(0.5f, 1.0f) * kSparkSeconds);
    }
    for (int i = 0; i < kDebris; ++i) {
        const bool glass = i % 3 == 0;
        auto& o = piece(host(), glass ? "CrashGlass" : "CrashDebris", at, p.chunk,
                        glass ? p.glassMat : p.chunkMat);
        const float s = glass ? random(0.3f, 0.6f) : random(0.6f, 1.4f);
        o.transform().setLocalScale(glm::vec3(s));
        const glm::vec3 v{random(-10.0f, 10.0f), random(6.0f, 14.0f), random(0.0f, 22.0f)};
        pieces_.push_back({&o, v, glm::vec3(s), 0.0f, kDebrisSeconds, true, false});
    }
}

void CoreCrashShow::skidMark(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length < 0.05f) return;
    // Once the cap is reached new marks are skipped; older ones are not replaced.
    if (static_cast<int>(marks_.size()) >= kMaxSkidMarks) return;
    // The box is 0.02 thick, so at height 0.03 it spans 0.02 to 0.04 and clears a road at height
    // 0.
    const glm::vec3 mid{(from.x + to.x) * 0.5f, 0.03f, (from.z + to.z) * 0.5f};
    auto& o = piece(host(), "SkidMark", mid, parts().mark, parts().markMat);
    o.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    // The mesh is one unit long, so the Z scale is the length in units. The extra 0.1 adds 0.05 at
    // each end, which overlaps neighbouring marks at bends.
    o.transform().setLocalScale({1.0f, 1.0f, length + 0.1f});
    host().destroy(o, kSkidSeconds);
    marks_.emplace_back(&o);
}

void CoreCrashShow::update() {
    const float dt = host().deltaTime();
    const auto* control = control_.get(gameObject());
    if (!crashed_ && control && control->currentState == game::playerstates::Playerdead) {
        crashed_ = true;
        const glm::vec3 at = gameObject().transform().position();
        // The seed takes Z in sixteenths of a unit, so crashes at 100.00 and 100.03 both give 1600
        // and the same random sequence. The fabs matters because converting a negative float to an
        // unsigned integer is undefined.
        rng_.reseed(kSeed ^ static_cast<std::uint64_t>(std::fabs(at.z) * 16.0f));
        burst(at + glm::vec3(0.0f, 0.9f, 1.4f));
        lastMark_ = slider ? slider->transform().position() : at;
    }
    if (crashed_ && slideTime_ < kSlideSeconds) {
        slideTime_ += dt;
        if (auto* s = slider.get()) {
            const glm::vec3 now = s->transform().position();
            // On the ground only (a somersault lays no mark until it comes down).
            if (now.y < 1.0f) {
                const glm::vec3 d = now - lastMark_;
                // Marks go by distance, not by frame: one for each stretch longer than 1.5 units,
                // compared squared to spare a root.
                if (d.x * d.x + d.z * d.z > 1.5f * 1.5f) {
                    skidMark(lastMark_, now);
                    lastMark_ = now;
                }
                sparkDue_ -= dt;
                if (sparkDue_ <= 0.0f) {
                    // Set afresh, not added to, so a long frame still gives one batch of three. At
                    // 60 frames a second that is a batch every third frame.
                    sparkDue_ = 0.04f;
                    for (int i = 0; i < 3; ++i)
                        spark(now + glm::vec3(0.0f, 0.2f, 0.0f),
                              {random(-6.0f, 6.0f), random(2.0f, 7.0f), random(-8.0f, 4.0f)},
                              random(0.25f, 0.5f));
                }
            } else {
                // Carries the start point along in the air, so landing does not lay one long mark
                // across the jump.
                lastMark_ = now;
            }
        }
    }
    // Nothing in this loop may add to pieces_, since growing the vector would invalidate p.
    for (auto& p : pieces_) {
        auto* o = p.object.get();
        if (!o) continue;
        p.age += dt;
        if (p.age >= p.life) {
            host().destroy(*o);
            // Emptying the reference lets the erase after the loop drop this entry in the same
            // frame.
            p.object.reset();
            continue;
        }
        const float k = p.age / p.life;
        // The peak is at k = 0.15, about 0.033 s into the 0.22 s life; at k = 0.575 the scale is
        // back to half.
        if (p.flash) {
            // Swells in a tenth of its life, then shrinks away.
            const float s = k < 0.15f ? k / 0.15f : 1.0f - (k - 0.15f) / 0.85f;
            o->transform().setLocalScale(p.scale * std::max(s, 0.01f));
            continue;
        }
        p.velocity.y -= 30.0f * dt;
        glm::vec3 at = o->transform().position() + p.velocity * dt;
        if (at.y < 0.05f) {
            at.y = 0.05f;
            // Debris falling at 10 rebounds at 3.5. A spark stays down and keeps 0.6 of its ground
            // speed on each frame it touches, so it stops within a few frames.
            p.velocity = p.bounces ? glm::vec3(p.velocity.x * 0.5f, -p.velocity.y * 0.35f,
                                               p.velocity.z * 0.5f)
                                   : glm::vec3(p.velocity.x * 0.6f, 0.0f, p.velocity.z * 0.6f);
        }
        o->transform().setPosition(at);
        if (p.bounces) {
            o->transform().rotate({400.0f * dt, 250.0f * dt, 0.0f});
        } else {
            // Sparks point along their flight and burn down.
            const float speed = glm::length(p.velocity);
            // A spark almost at rest has no usable direction, so it keeps its last angles and the
            // division by speed is avoided.
            if (speed > 0.01f) {
                const glm::vec3 d = p.velocity / speed;
                // Pitch is negated because a positive turn about X tips +Z downwards. The clamp
                // keeps rounding from pushing asin out of its domain.
                o->transform().setEulerAngles(
                    {-glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))),
                     glm::degrees(std::atan2(d.x, d.z)), 0.0f});
            }
            o->transform().setLocalScale(glm::vec3(1.0f - k));
        }
    }
    std::erase_if(pieces_, [](const Piece& p) { return !p.object; });
    std::erase_if(marks_, [](const eng::Ref<eng::GameObject>& m) { return !m; });
}

}  // namespace content
