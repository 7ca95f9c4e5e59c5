#pragma once
// Every scene runs on its own: a scene loaded straight away (not through the boot scene) makes
// the ad manager that the boot scene would have left alive.

#include "engine/core/FrameHost.h"

namespace content {

// Makes an ad manager kept across loads when none exists yet. Consent and the app-open ad are
// the boot scene's steps: neither is asked here, so no full-screen ad covers a scene that has
// already begun (banners, interstitials and rewarded ads work as usual).
void ensureAdManager(eng::FrameHost& host);

}  // namespace content
