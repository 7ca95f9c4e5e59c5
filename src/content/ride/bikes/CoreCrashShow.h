#pragma once
// What a crash looks like, on top of what the rules do to the bike: a short flash at the point of
// impact, sparks and debris flying from it, sparks from the bike as it slides, and a dark skid
// mark laid on the road behind the sliding bike. Everything it makes removes itself. Looks
// only: it reads the bike's state and draws from a random source of its own, so nothing in the
// ride (nor the seeded game random source) changes.

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace game {
class playerBIKEControl;
}  // namespace game

namespace content {

class CoreCrashShow : public eng::Component {
  public:
    // How long the flash, the sparks, the debris and the skid mark last (scaled seconds).
    static constexpr float kFlashSeconds = 0.22f;
    static constexpr float kSparkSeconds = 1.0f;
    static constexpr float kDebrisSeconds = 2.5f;
    static constexpr float kSkidSeconds = 6.0f;
    // How long the sliding bike lays its mark.
    static constexpr float kSlideSeconds = 2.2f;
    static constexpr int kSparks = 28;
    static constexpr int kDebris = 10;
    static constexpr int kMaxSkidMarks = 48;

    // The names scripts use (crashed, effects).
    static void bind(eng::Binder<CoreCrashShow>& b);

    eng::Ref<eng::GameObject> slider;  // the part of the bike that slides (the rear anchor)

    // Watches for the crash and plays the show.
    void update() override;

    // True once the bike has crashed.
    bool crashed() const { return crashed_; }
    // Effect pieces alive now.
    int effects() const;

  private:
    eng::ComponentCache<game::playerBIKEControl> control_;  // the bike's, asked each frame
    struct Piece {
        eng::Ref<eng::GameObject> object;
        glm::vec3 velocity{0.0f};
        glm::vec3 scale{1.0f};
        float age = 0;
        float life = 1;
        bool bounces = false;
        bool flash = false;
    };
    void burst(glm::vec3 at);
    void spark(glm::vec3 at, glm::vec3 velocity, float life);
    void skidMark(glm::vec3 from, glm::vec3 to);
    float random(float lo, float hi);

    std::vector<Piece> pieces_;
    std::vector<eng::Ref<eng::GameObject>> marks_;
    bool crashed_ = false;
    float slideTime_ = 0;
    float sparkDue_ = 0;
    glm::vec3 lastMark_{0.0f};
    // A source of the show's own, so the game's seeded one is untouched; reseeded from where
    // the crash happens.
    static constexpr std::uint64_t kSeed = 0x5eed;
    eng::Random rng_{kSeed};
};

}  // namespace content
