/*
 * Switches the navigation module on and off together with this component, finding the current
 * event system afresh each time; with no event system nothing happens, and with no module only the
 * selection changes.
 */
#include "content/ride/hud/HudMenuNavigation.h"

#include "engine/core/FrameHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NavigationInputModule.h"

namespace content {

namespace {
// `events` is filled even when the module is absent, so the callers can still set or clear the
// selection.
eng::NavigationInputModule* navigation(eng::FrameHost& host, eng::EventSystem*& events) {
    events = eng::EventSystem::current(&host);
    return events ? events->getComponent<eng::NavigationInputModule>() : nullptr;
}
}  // namespace

void HudMenuNavigation::onEnable() {
    eng::EventSystem* events = nullptr;
    if (auto* nav = navigation(host(), events)) nav->setEnabled(true);
    if (events && first) events->setSelected(first.get());
}

void HudMenuNavigation::onDisable() {
    eng::EventSystem* events = nullptr;
    if (auto* nav = navigation(host(), events)) nav->setEnabled(false);
    if (events) events->setSelected(nullptr);
}

}  // namespace content
