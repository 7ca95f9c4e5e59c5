/*
 * Checks how an AudioSource follows the active state of the object it sits on. No frame is run
 * between the steps, so the one-second clip cannot simply run out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/FrameHost.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(AudioSourceComponent, SoundsOnlyWhileItsObjectIsActive) {
    FrameHost host;
    auto& o = host.createObject("Motor");
    auto& src = o.addComponent<AudioSource>();
    auto clip = std::make_shared<const AudioClip>("tone", 44100, 1,
                                                  std::vector<float>(44100, 0.1f));  // one second
    src.setClip(clip);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying()) << "deactivation stops the source";
    src.play();
    EXPECT_FALSE(src.isPlaying()) << "an inactive source ignores play";
    // Set before reactivation, which is what starts the clip; the play call ignored above is not
    // what resumes.
    src.playOnAwake = true;
    o.setActive(true);
    EXPECT_TRUE(src.isPlaying()) << "play on awake restarts it";
}
