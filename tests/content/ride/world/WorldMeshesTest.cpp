// The road world's models: the places of a roadside set's rocks, which the scene takes at once
// while the set's mesh waits until it is drawn.
#include "content/ride/world/WorldMeshes.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

TEST(WorldMeshes, TheRocksOfARoadsideSetHaveTheSamePlacesWithoutItsMeshes) {
    const char* names[] = {"countryside", "desert", "city", "snow", "night"};
    for (int v = 0; v < kWorldEnvCount; ++v) {
        const auto env = static_cast<WorldEnv>(v);
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            for (float length : {120.0f, 250.0f}) {
                const std::string what = std::string(names[v]) + " block " + std::to_string(seed) +
                                         " of " + std::to_string(length);
                const BlockProps full = WorldMeshes::blockProps(env, length, seed);
                EXPECT_EQ(WorldMeshes::boulderPlaces(env, length, seed), full.boulders) << what;
                ASSERT_NE(full.lit, nullptr) << what;
                EXPECT_GT(full.lit->triangleCount(), 0u) << what;
                EXPECT_EQ(full.glow != nullptr, WorldMeshes::hasWindows(env)) << what;
            }
        }
    }
}

}  // namespace
}  // namespace content
