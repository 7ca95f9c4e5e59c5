#pragma once
// The autopilot: rides like a decent player for demos, soak runs and tests. It reads the world
// (the bike, traffic, dynamite, coins, fuel cans and power-ups by type and tag) and acts only
// through the input, as a player would: it holds the throttle, steers with the touch rig's axis
// or the phone's tilt (whichever the bike reads), brakes when boxed in, burns nitrous on a clear
// road, and works the menus, the pause menu, ads and the end screen with the pointer. An ad of
// the scripted network has nothing on screen to press: the autopilot watches it for a while, as
// a player waits for an ad's close control, and then closes it (a rewarded one it watches to the
// end) through the network double, as the script's `ad close` and `ad reward` do.

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class BoxCollider;
class ControlInput;
class FrameHost;
class GameObject;
class Services;
}  // namespace eng

namespace game {

class GamePlayController;
class playerBIKEControl;
class trafficCar;

class Autopilot {
  public:
    // Something on the road, seen from the bike.
    struct Thing {
        enum class Kind { Vehicle, Dynamite, Crash, Coin, Fuel, PowerUp };
        Kind kind = Kind::Vehicle;
        float x = 0;           // centre, lateral
        float z = 0;           // centre, along the road
        float halfWidth = 1;   // lateral half size
        float halfLength = 2;  // half size along the road
        float vz = 0;          // speed along the road
        float weight = 0;      // dynamite: what meeting it costs the planner
    };
    // The road ahead, as the planner sees it.
    struct View {
        float x = 0;              // the bike's lateral position
        float z = 0;              // and along the road
        float vz = 0;             // its forward speed
        float lateralSpeed = 25;  // lateral speed at full steering
        float minX = -10;         // the bike's lateral limits
        float maxX = 10;
        float fuel = 100;
        float nitrous = 0;  // nitrous reserve
        bool nitrousOn = false;
        std::vector<Thing> things;
    };
    // What to do this frame.
    struct Plan {
        float targetX = 0;  // where to go
        float steer = 0;    // -1..1, lateral speed as a share of the full
        bool throttle = true;
        bool brake = false;
        bool nitrous = false;
        bool boxedIn = false;  // every line ahead meets something
    };

    // Lateral room kept between the bike and a vehicle or dynamite.
    static constexpr float kMargin = 1.1f;
    // How far ahead the planner looks, seconds.
    static constexpr float kHorizon = 3.0f;
    // The bike's own half width and half length.
    static constexpr float kBikeHalfWidth = 0.55f;
    static constexpr float kBikeHalfLength = 1.3f;

    // One frame of the autopilot: looks at the scene and sets the input for this frame. Call
    // after the frame's other input and before the game's frame.
    void step(eng::FrameHost& host, eng::ControlInput& input);
    // Lets go of everything the autopilot holds (keys, the axis, the pointer).
    void stop(eng::ControlInput& input);
    // After each frame: closes a scripted ad that has been on screen for kAdWatchSeconds.
    void watchAds(eng::FrameHost& host, eng::Services& services);

    // Real seconds the autopilot watches a scripted ad before it closes it (the usual wait for
    // an ad's close control; the soak watch's viewer, when on, closes sooner).
    static constexpr double kAdWatchSeconds = 5.0;
    // Writes a command to the replay (if any): the ads it closes are answers of the ad service,
    // not input, so a replay plays them back as `ad close` / `ad reward`.
    std::function<void(std::string_view)> record;

    // The plan for a view; `previousTarget` keeps the line steady from frame to frame.
    static Plan plan(const View& view, float previousTarget);
    // Reads the ride scene into a view; false when there is no live bike.
    bool look(eng::FrameHost& host, View& view, int& controlType);

    // Frames ridden with a live bike, and presses made on screens (menus, end screen, ads).
    std::uint64_t framesRidden = 0;
    std::uint64_t presses = 0;
    // Runs ridden (each bike that came alive), those that ended in a crash, and game seconds
    // ridden with a live bike.
    int runs = 0;
    int crashes = 0;
    double secondsRidden = 0;
    double lastRunSeconds = 0;  // game seconds of the last run that ended
    int adsClosed = 0;          // scripted ads closed or watched to the end

  private:
    // What the autopilot looks for in the scene (the bike, the director, traffic, what lies on
    // the road, the buttons it presses), found once and kept while the host's lookupVersion
    // stays: the same answers a search would give, without searching ~470 objects several
    // times a frame. Only what can change without that version moving (poses, speeds, sizes)
    // is read afresh each frame.
    struct Sightings {
        const eng::FrameHost* host = nullptr;
        std::uint64_t version = 0;
        playerBIKEControl* bike = nullptr;       // the first active and enabled bike
        GamePlayController* director = nullptr;  // and run director
        struct Car {
            trafficCar* car = nullptr;
            eng::BoxCollider* box = nullptr;  // its object's box, if any
        };
        std::vector<Car> cars;  // every vehicle on an active object, in scene order
        struct Tagged {
            const eng::GameObject* object = nullptr;
            Thing thing;  // its kind and sizes (the place is read each frame)
        };
        std::vector<Tagged> tagged;  // hazards and pickups by tag, in scene order
        struct Named {
            std::string_view name;
            eng::GameObject* object = nullptr;
            bool path = false;   // a path ("Parent/Child"), searched by host.find
            bool asked = false;  // asked for since the version last moved
        };
        // Buttons asked for by name, found again in the walk when the version moves (those
        // asked under the former version only).
        std::vector<Named> named;

        // The walk meets a few hundred objects each time the version moves, most of them road
        // and scenery: what a tag means to the autopilot is worked out once and kept, so such
        // an object costs a comparison, not a row of tag searches (component casts are
        // remembered per class by componentCast itself). Tags are kept for the run.
        struct TagSeen {
            std::string tag;
            bool onRoad = false;  // a hazard or pickup
            Thing thing;          // and what it is
        };
        std::vector<TagSeen> tags;
        std::uint64_t nameLengths = 0;  // bit n: a name of n characters is looked for (63: longer)
    };
    // What an object's tag makes it on the road (its kind and sizes); false when nothing.
    static bool tagged(Sightings& s, const std::string& tag, Thing& out);
    // Brings the sightings up to date with the scene.
    void see(eng::FrameHost& host);
    // The first active object of this name, as host.find gives it (names are literals: kept).
    eng::GameObject* named(eng::FrameHost& host, std::string_view name);

    void ride(eng::ControlInput& input, const View& view, int controlType);
    void releaseRide(eng::ControlInput& input);
    void screens(eng::FrameHost& host, eng::ControlInput& input);
    bool press(eng::FrameHost& host, eng::ControlInput& input, std::string_view name);
    bool pressObject(eng::ControlInput& input, eng::GameObject& o);
    void holdKey(eng::ControlInput& input, const char* name, bool& held, bool on);

    float target_ = 0;
    float axis_ = 2;  // last axis value sent (2: none yet)
    bool throttleHeld_ = false;
    bool brakeHeld_ = false;
    bool nitrousHeld_ = false;
    bool pointerDown_ = false;
    glm::vec2 pointerAt_{0, 0};
    double nextPressTime_ = 0;
    double endScreenSince_ = -1;
    int modeChoice_ = 0;
    const void* bike_ = nullptr;  // the bike of the run being ridden
    bool riding_ = false;
    double runSeconds_ = 0;
    const void* ad_ = nullptr;  // the scripted ad being watched
    double adSince_ = 0;        // real time it was first seen
    Sightings seen_;
};

}  // namespace game
