#include "game/autopilot/Autopilot.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/hud/NitrousIndicator.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/trafficCar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game {

namespace {

// The planner assumes this share of the full lateral speed, so the line it picks is one the
// bike really makes while it eases onto it.
constexpr float kLateralShare = 0.75f;
// Candidate lines across the road, this far apart.
constexpr float kLineStep = 0.5f;
// What the planner pays for meeting something, and earns for picking something up.
constexpr float kVehicleCost = 1000.0f;
constexpr float kDynamite50Cost = 400.0f;
constexpr float kDynamite25Cost = 200.0f;
constexpr float kCoinValue = 3.0f;
constexpr float kPowerUpValue = 12.0f;
// Everything worse than this counts as meeting a vehicle.
constexpr float kBoxedIn = kVehicleCost * 0.9f;
// Pickups are taken within this lateral distance of the bike's centre.
constexpr float kPickupReach = 1.1f;
// Seconds between two presses on a screen, and before pressing the end screen's restart.
constexpr double kPressGap = 0.6;
constexpr double kEndScreenWait = 4.0;

// What a thing on the road means to every line the planner weighs: when a hazard is alongside
// (enter..leave) or when a pickup is reached, worked out once per plan. Things no line can meet
// within the horizon are left out. Whatever does not depend on the line is worked out here too
// (how far the bike gets by then either way, what meeting it costs), so that weighing the forty
// lines costs a few comparisons a thing; each figure is the one a line's own sum would reach.
struct Meeting {
    bool hazard = false;
    float x = 0;
    float clearance = 0;  // hazards: half width plus the bike's; pickups: the reach
    float urgency = 0;    // hazards: 1 + the seconds left of the horizon at enter
    float base = 0;       // what meeting it costs
    float gain = 0;       // pickups: what it earns, less the later it comes
    // Where the bike is at enter and leave (hazards) or when reached (pickups, `near` only),
    // for a line farther off than the bike gets by then: the travel then, and the place on
    // either side.
    float nearTravel = 0, nearRight = 0, nearLeft = 0;
    float farTravel = 0, farRight = 0, farLeft = 0;
};

void meetingsOf(const Autopilot::View& v, std::vector<Meeting>& out) {
    out.clear();
    const float lateral = std::max(1.0f, v.lateralSpeed * kLateralShare);
    const auto reach = [&](float seconds, float& travel, float& right, float& left) {
        travel = lateral * seconds;
        right = v.x + travel;
        left = v.x + -travel;
    };
    for (const auto& t : v.things) {
        using K = Autopilot::Thing::Kind;
        const float dz = t.z - v.z;
        const float closing = v.vz - t.vz;
        const bool hazard = t.kind == K::Vehicle || t.kind == K::Dynamite || t.kind == K::Crash;
        Meeting m;
        m.x = t.x;
        if (hazard) {
            // A few units of room along the road too: the bike must be clear before it is
            // alongside, not as it gets there.
            const float reachZ = t.halfLength + Autopilot::kBikeHalfLength + 3.0f;
            float enter = 0, leave = 0;
            if (closing > 0.5f) {
                enter = (dz - reachZ) / closing;
                leave = (dz + reachZ) / closing;
            } else if (std::abs(dz) < reachZ) {
                enter = 0;  // alongside, and not falling behind
                leave = Autopilot::kHorizon;
            } else {
                continue;
            }
            if (leave < 0 || enter > Autopilot::kHorizon) continue;
            m.hazard = true;
            enter = std::max(0.0f, enter);
            m.clearance = t.halfWidth + Autopilot::kBikeHalfWidth;
            m.urgency = 1.0f + (Autopilot::kHorizon - enter);
            m.base = t.kind == K::Dynamite ? t.weight : kVehicleCost;
            reach(enter, m.nearTravel, m.nearRight, m.nearLeft);
            reach(leave, m.farTravel, m.farRight, m.farLeft);
            out.push_back(m);
            continue;
        }
        if (closing <= 0.5f || dz < 0) continue;
        const float when = dz / closing;
        if (when > Autopilot::kHorizon) continue;
        float value = kCoinValue;
        if (t.kind == K::Fuel) value = v.fuel < 60 ? 60.0f : 15.0f;
        if (t.kind == K::PowerUp) value = kPowerUpValue;
        m.clearance = kPickupReach + t.halfWidth;
        m.gain = value * (1.0f - 0.5f * when / Autopilot::kHorizon);
        reach(when, m.nearTravel, m.nearRight, m.nearLeft);
        out.push_back(m);
    }
}

// The lines across the road and what each costs so far.
struct Lines {
    float lo = 1, hi = 0;       // the limits `at` was laid out for
    std::vector<float> at;      // the line
    std::vector<float> offset;  // the line less the bike's place (rises with the line)
    std::vector<float> away;    // and its size
    std::vector<float> cost;
};

// How good each line is: hazards met cost, pickups on the way earn. Meeting by meeting over all
// the lines, which adds to each line's sum in the same order as line by line would.
void weighLines(const std::vector<Meeting>& meetings, Lines& lines, bool ordered) {
    const std::size_t n = lines.at.size();
    const float* line = lines.at.data();
    const float* offset = lines.offset.data();
    const float* away = lines.away.data();
    float* cost = lines.cost.data();
    for (const Meeting& m : meetings) {
        if (m.hazard) {
            for (std::size_t i = 0; i < n; ++i) {
                const bool right = offset[i] > 0;
                const float a =
                    away[i] <= m.nearTravel ? line[i] : (right ? m.nearRight : m.nearLeft);
                const float b = away[i] <= m.farTravel ? line[i] : (right ? m.farRight : m.farLeft);
                const float lo = std::min(a, b), hi = std::max(a, b);
                const float dist = m.x < lo ? lo - m.x : (m.x > hi ? m.x - hi : 0.0f);
                const float gap = dist - m.clearance;
                if (gap >= Autopilot::kMargin) continue;
                // Nearer and deeper is worse, so a boxed-in bike still picks the least bad line.
                const float depth = 1.0f + (Autopilot::kMargin - gap);
                cost[i] += m.base * depth * m.urgency * 0.25f;
            }
            continue;
        }
        const auto taken = [&](float at) { return !(std::abs(at - m.x) > m.clearance); };
        if (!ordered) {
            for (std::size_t i = 0; i < n; ++i) {
                const float at =
                    away[i] <= m.nearTravel ? line[i] : (offset[i] > 0 ? m.nearRight : m.nearLeft);
                if (taken(at)) cost[i] -= m.gain;
            }
            continue;
        }
        // The offsets rise with the line, so the lines the bike reaches by then (an offset
        // within the travel) lie together: those left of them all end at the same place, and
        // so do those right of them.
        const float* const begin = offset;
        const float* const end = offset + n;
        const std::size_t reachedFrom =
            std::partition_point(begin, end, [&](float o) { return o < -m.nearTravel; }) - begin;
        const std::size_t reachedTo =
            std::partition_point(begin + reachedFrom, end,
                                 [&](float o) { return o <= m.nearTravel; }) -
            begin;
        if (taken(m.nearLeft)) {
            for (std::size_t i = 0; i < reachedFrom; ++i)
                cost[i] -= m.gain;
        }
        for (std::size_t i = reachedFrom; i < reachedTo; ++i) {
            if (taken(line[i])) cost[i] -= m.gain;
        }
        if (taken(m.nearRight)) {
            for (std::size_t i = reachedTo; i < n; ++i)
                cost[i] -= m.gain;
        }
    }
}

// Whether a hazard lies near the bike's line within `seconds` at `speedFactor` times its speed.
bool hazardAhead(const Autopilot::View& v, float seconds, float speedFactor) {
    for (const auto& t : v.things) {
        using K = Autopilot::Thing::Kind;
        if (t.kind != K::Vehicle && t.kind != K::Dynamite && t.kind != K::Crash) continue;
        const float dz = t.z - v.z;
        if (dz < -t.halfLength) continue;
        if (std::abs(t.x - v.x) > t.halfWidth + Autopilot::kBikeHalfWidth + 4.0f) continue;
        const float closing = v.vz * speedFactor - t.vz;
        if (closing <= 0.5f) continue;
        if (dz / closing < seconds) return true;
    }
    return false;
}

}  // namespace

Autopilot::Plan Autopilot::plan(const View& v, float previousTarget) {
    Plan p;
    const float lo = v.minX + 0.4f;
    const float hi = v.maxX - 0.4f;
    float best = std::numeric_limits<float>::max();
    float bestLine = std::clamp(v.x, lo, hi);
    thread_local std::vector<Meeting> meetings;
    meetingsOf(v, meetings);
    thread_local Lines lines;
    if (!(lines.lo == lo && lines.hi == hi)) {
        lines.lo = lo;
        lines.hi = hi;
        lines.at.clear();
        for (float line = lo; line <= hi + 1e-3f; line += kLineStep)
            lines.at.push_back(line);
        const std::size_t n = lines.at.size();
        lines.offset.resize(n);
        lines.away.resize(n);
        lines.cost.resize(n);
    }
    for (std::size_t i = 0; i < lines.at.size(); ++i) {
        lines.offset[i] = lines.at[i] - v.x;
        lines.away[i] = std::abs(lines.offset[i]);
        lines.cost[i] = 0.0f;
    }
    // A bike at no number has no order of offsets to lean on.
    weighLines(meetings, lines, std::isfinite(v.x));
    for (std::size_t i = 0; i < lines.at.size(); ++i) {
        const float line = lines.at[i];
        float cost = lines.cost[i];
        // A steady line, little travel, and the middle of the road when all else is equal.
        cost +=
            0.6f * std::abs(line - previousTarget) + 0.1f * lines.away[i] + 0.02f * std::abs(line);
        if (cost < best) {
            best = cost;
            bestLine = line;
        }
    }
    p.targetX = bestLine;
    p.steer = std::clamp((bestLine - v.x) * 0.5f, -1.0f, 1.0f);
    p.boxedIn = best >= kBoxedIn;
    // Boxed in: brake and let the gap open rather than ride into it.
    p.brake = p.boxedIn;
    p.throttle = !p.brake;
    // Nitrous on a clear road only, and off again well before anything comes close.
    const bool clear = !hazardAhead(v, v.nitrousOn ? 2.5f : 4.0f, 1.4f);
    p.nitrous = clear && !p.brake && v.nitrous > 5.0f;
    return p;
}

bool Autopilot::tagged(Sightings& s, const std::string& tag, Thing& out) {
    for (auto& t : s.tags) {
        if (t.tag != tag) continue;
        out = t.thing;
        const bool onRoad = t.onRoad;
        std::swap(t, s.tags.front());  // met again soon, most likely
        return onRoad;
    }
    Thing t;
    t.halfLength = 1.3f;
    t.halfWidth = 1.3f;
    bool onRoad = true;
    const auto has = [&](const char* word) { return tag.find(word) != std::string::npos; };
    if (has("Dynamite100")) {
        t.kind = Thing::Kind::Crash;
    } else if (has("Dynamite50")) {
        t.kind = Thing::Kind::Dynamite;
        t.weight = kDynamite50Cost;
    } else if (has("Dynamite25")) {
        t.kind = Thing::Kind::Dynamite;
        t.weight = kDynamite25Cost;
    } else if (has("coin")) {
        t.kind = Thing::Kind::Coin;
        t.halfWidth = 0.8f;
    } else if (has("Fuel")) {
        t.kind = Thing::Kind::Fuel;
    } else if (has("PowerUp")) {
        t.kind = Thing::Kind::PowerUp;
    } else {
        onRoad = false;
    }
    // A scene of made-up tags (a test's) is classified afresh rather than kept for ever.
    constexpr std::size_t kKeptTags = 64;
    if (s.tags.size() < kKeptTags) s.tags.push_back({tag, onRoad, t});
    out = t;
    return onRoad;
}

void Autopilot::see(eng::FrameHost& host) {
    Sightings& s = seen_;
    if (s.host == &host && s.version == host.lookupVersion()) return;
    s.host = &host;
    s.version = host.lookupVersion();
    s.bike = nullptr;
    s.director = nullptr;
    s.cars.clear();
    s.tagged.clear();
    // The buttons asked for under the former version are looked for again in the walk below
    // (most are asked for every frame); others are searched for when asked.
    std::erase_if(s.named, [](const Sightings::Named& n) { return !n.asked; });
    s.nameLengths = 0;
    for (auto& n : s.named) {
        n.object = nullptr;
        n.asked = false;
        if (!n.path) s.nameLengths |= std::uint64_t{1} << std::min<std::size_t>(n.name.size(), 63);
    }
    // One walk over the active objects gives what findObjectOfType (the first enabled bike and
    // director), findObjectsOfType (every vehicle), find (the first active object of a name)
    // and a search by tag would, in scene order.
    for (const auto& shared : host.objects()) {
        const eng::GameObject& o = *shared;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        const std::string& name = o.name();
        if (s.nameLengths & (std::uint64_t{1} << std::min<std::size_t>(name.size(), 63))) {
            for (auto& n : s.named) {
                if (!n.object && !n.path && name == n.name) n.object = shared.get();
            }
        }
        for (const auto& c : o.components()) {
            if (c->isDestroyed()) continue;
            if (!s.bike && c->enabled()) s.bike = eng::componentCast<playerBIKEControl>(c.get());
            if (!s.director && c->enabled())
                s.director = eng::componentCast<GamePlayController>(c.get());
            if (auto* car = eng::componentCast<trafficCar>(c.get()))
                s.cars.push_back({car, car->gameObject().getComponent<eng::BoxCollider>()});
        }
        const std::string& tag = o.tag();
        if (tag.empty()) continue;
        // Most objects keep the default tag: the tag last met is tried first.
        if (!s.tags.empty() && s.tags.front().tag == tag) {
            if (s.tags.front().onRoad) s.tagged.push_back({&o, s.tags.front().thing});
            continue;
        }
        Thing t;
        if (tagged(s, tag, t)) s.tagged.push_back({&o, t});
    }
    for (auto& n : s.named) {
        if (n.path) n.object = host.find(n.name);
    }
}

eng::GameObject* Autopilot::named(eng::FrameHost& host, std::string_view name) {
    see(host);
    for (auto& n : seen_.named) {
        if (n.name != name) continue;
        n.asked = true;
        return n.object;
    }
    eng::GameObject* o = host.find(name);
    seen_.named.push_back({name, o, name.find('/') != std::string_view::npos, true});
    return o;
}

bool Autopilot::look(eng::FrameHost& host, View& view, int& controlType) {
    see(host);
    playerBIKEControl* bike = seen_.bike;
    if (!bike || bike->currentState != playerstates::playerLive || GamePlayController::isGameEnded)
        return false;
    // The director stops itself when the run ends (a crash or an empty tank).
    GamePlayController* director = seen_.director;
    if (!director || !director->enabled()) return false;
    view = View{};
    const glm::vec3 p = bike->transform().position();
    view.x = p.x;
    view.z = p.z;
    view.vz = playerBIKEControl::CurrentBikeSpeed;
    view.lateralSpeed = bike->turnSpeed > 0 ? bike->turnSpeed : 22.0f;
    if (bike->limits.size() >= 2) {
        view.minX = bike->limits[0];
        view.maxX = bike->limits[1];
    }
    view.fuel = playerBIKEControl::bikeFuel;
    view.nitrous = NitrousIndicator::NitrousCount;
    if (auto* n = NitrousIndicator::Static.get()) view.nitrousOn = n->isNitrousOn;
    controlType = bike->ControlType;

    view.things.reserve(seen_.cars.size() + seen_.tagged.size());
    for (const auto& seen : seen_.cars) {
        const eng::GameObject& o = seen.car->gameObject();
        Thing t;
        t.kind = Thing::Kind::Vehicle;
        const glm::vec3 at = o.transform().position();
        t.x = at.x;
        t.z = at.z;
        if (const eng::BoxCollider* box = seen.box) {
            t.halfWidth = box->size().x * 0.5f;
            t.halfLength = box->size().z * 0.5f;
            t.z += box->center().z;
        } else {
            t.halfWidth = 1.3f;
            t.halfLength = 3.0f;
        }
        t.vz = seen.car->speed * o.transform().forward().z;
        view.things.push_back(t);
    }
    for (const auto& seen : seen_.tagged) {
        Thing t = seen.thing;
        const glm::vec3 at = seen.object->transform().position();
        t.x = at.x;
        t.z = at.z;
        view.things.push_back(t);
    }
    return true;
}

void Autopilot::holdKey(eng::ControlInput& input, const char* name, bool& held, bool on) {
    if (held == on) return;
    held = on;
    input.scriptKey(eng::ControlInput::keyFromName(name), on);
}

void Autopilot::step(eng::FrameHost& host, eng::ControlInput& input) {
    // A press is released on the next frame, wherever the autopilot is.
    if (pointerDown_) {
        input.scriptPointer(pointerAt_.x, pointerAt_.y, false);
        pointerDown_ = false;
        return;
    }
    View view;
    int controlType = 2;
    const bool live = look(host, view, controlType);
    const playerBIKEControl* bike = seen_.bike;
    if (live && (!riding_ || bike != bike_)) {
        ++runs;
        bike_ = bike;
    }
    if (riding_ && !live && GamePlayController::isGameEnded) ++crashes;
    if (riding_ && !live) lastRunSeconds = runSeconds_;
    if (live) runSeconds_ = (riding_ && bike == bike_) ? runSeconds_ + host.clock().scaledDelta : 0;
    riding_ = live;
    if (live) {
        ++framesRidden;
        secondsRidden += host.clock().scaledDelta;
        endScreenSince_ = -1;
        ride(input, view, controlType);
        // Ads and dialogs can come up during a ride (a pause, consent).
        screens(host, input);
        return;
    }
    releaseRide(input);
    screens(host, input);
}

void Autopilot::ride(eng::ControlInput& input, const View& view, int controlType) {
    const Plan p = plan(view, target_);
    target_ = p.targetX;
    holdKey(input, "Up", throttleHeld_, p.throttle);
    holdKey(input, "Down", brakeHeld_, p.brake);
    holdKey(input, "N", nitrousHeld_, p.nitrous);
    if (controlType == 1) {
        // Tilt steering: the bike reads about twice the sideways tilt.
        const float x = std::clamp(p.steer * 0.5f, -0.9f, 0.9f);
        input.scriptAccel(x, 0.0f, -std::sqrt(1.0f - x * x));
    } else {
        const float a = std::abs(p.steer) < 0.02f ? 0.0f : p.steer;
        if (std::abs(a - axis_) > 0.01f || (a == 0.0f && axis_ != 0.0f)) {
            input.setVirtualAxis("Horizontal", a);
            axis_ = a;
        }
    }
}

void Autopilot::releaseRide(eng::ControlInput& input) {
    holdKey(input, "Up", throttleHeld_, false);
    holdKey(input, "Down", brakeHeld_, false);
    holdKey(input, "N", nitrousHeld_, false);
    if (axis_ != 0.0f && axis_ != 2.0f) {
        input.setVirtualAxis("Horizontal", 0.0f);
        axis_ = 0.0f;
    }
}

void Autopilot::stop(eng::ControlInput& input) {
    if (pointerDown_) {
        input.scriptPointer(pointerAt_.x, pointerAt_.y, false);
        pointerDown_ = false;
    }
    releaseRide(input);
}

void Autopilot::watchAds(eng::FrameHost& host, eng::Services& services) {
    auto* ads = services.scripted().ads;
    auto shown = ads ? ads->shownAd() : nullptr;
    if (!shown) {
        ad_ = nullptr;
        return;
    }
    const double now = host.clock().unscaledTime;
    if (shown.get() != ad_) {
        ad_ = shown.get();
        adSince_ = now;
    }
    if (now - adSince_ < kAdWatchSeconds) return;
    const bool reward = shown->format() == eng::AdFormat::Rewarded;
    const bool done = reward ? ads->rewardShownAd() : ads->closeShownAd();
    ad_ = nullptr;
    if (!done) return;
    ++adsClosed;
    if (record) record(reward ? "ad reward" : "ad close");
}

bool Autopilot::pressObject(eng::ControlInput& input, eng::GameObject& o) {
    auto* rect = o.getComponent<eng::UiRect>();
    if (!rect || !rect->canvas()) return false;
    const glm::vec2 p = eng::EventSystem::toInputCoordinates(rect->screenRect().center());
    input.scriptPointer(p.x, p.y, true);
    pointerDown_ = true;
    pointerAt_ = p;
    ++presses;
    return true;
}

bool Autopilot::press(eng::FrameHost& host, eng::ControlInput& input, std::string_view name) {
    eng::GameObject* o = named(host, name);
    return o && pressObject(input, *o);
}

void Autopilot::screens(eng::FrameHost& host, eng::ControlInput& input) {
    const double now = host.clock().unscaledTime;
    // The end screen's buttons slide in after the count-up: wait for them.
    if (named(host, "Restart")) {
        if (endScreenSince_ < 0) endScreenSince_ = now;
    } else {
        endScreenSince_ = -1;
    }
    if (now < nextPressTime_) return;
    // A scripted full-screen ad covers the screen without drawing anything: nothing under it
    // is pressed until the ad is gone (watchAds closes it), as a player cannot reach it either.
    if (auto* services = eng::current<eng::Services>()) {
        if (auto* ads = services->scripted().ads; ads && ads->shownAd()) return;
    }
    // Dialogs and ads over everything first, then the screen under them.
    for (const char* name : {"ConsentAccept", "AdClose", "Resume"}) {
        if (press(host, input, name)) {
            nextPressTime_ = now + kPressGap;
            return;
        }
    }
    if (endScreenSince_ >= 0) {
        if (now - endScreenSince_ >= kEndScreenWait && press(host, input, "Restart"))
            nextPressTime_ = now + kPressGap;
        return;
    }
    see(host);
    if (seen_.bike) return;  // riding, or the crash playing
    // The menus: main menu, garage, the control dialog (the on-screen scheme), traffic mode.
    for (const char* name : {"Play", "Next", "ControlButtons"}) {
        if (press(host, input, name)) {
            nextPressTime_ = now + kPressGap;
            return;
        }
    }
    const char* mode = modeChoice_ % 2 == 0 ? "oneway" : "twoway";
    if (press(host, input, mode)) {
        ++modeChoice_;
        nextPressTime_ = now + kPressGap;
    }
}

}  // namespace game
