/*
 * Compares the object's z with the bike's on each update and, when their order flips within reach,
 * hands the voice the signed sideways offset.
 */
#include "content/ride/world/WorldPassWhoosh.h"

#include "content/ride/bikes/CoreRideVoice.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace content {

void WorldPassWhoosh::update() {
    auto* voice = CoreRideVoice::live.get();
    if (!voice) return;
    const glm::vec3 bike = voice->gameObject().transform().position();
    const glm::vec3 self = gameObject().transform().position();
    const int side = self.z >= bike.z ? 1 : -1;
    // The first sighting only records a side, since 0 gives nothing to compare.
    if (side_ != 0 && side != side_ && std::fabs(self.x - bike.x) < CoreRideVoice::kWhooshReach)
        voice->passBy(self.x - bike.x);
    side_ = side;
}

}  // namespace content
