#pragma once
// What differs between the desktop build and the browser build, in one place. Everything above
// calls these and never asks which build it is in; on the desktop each is the plain thing
// (a loop, files that are on the disk once written, OpenAL Soft's full context).

#include <functional>
#include <string>

namespace eng::platform {

// True in the browser build.
bool inBrowser();

// Runs `step` once a frame until it returns false. On the desktop this is a loop that returns
// when the step does; in the browser the page owns the loop: each of its animation frames calls
// the step once, and this never returns (the program lives as long as the page).
void runFrames(std::function<bool()> step);

// Where the program's own file is, to find the files shipped beside it; empty when unknown. In
// the browser the page lays the shipped files out as an install would, around /bin.
std::string programFile();

// Lines of the game's script handed in from outside while the game runs: in the browser the
// page's `tarmacComet.script(text)` (one line or several). Nothing comes on the desktop, whose
// scripts come from a file.
void onScriptLines(std::function<void(std::string)> sink);

// Whether the files under the data folder outlive the program. In the browser the page mounts
// the browser's own storage (IndexedDB) at the data folder and loads it before the program
// starts; false when the browser refused it (private mode, quota), and `storageProblem()` says
// why in the player's words. Always true on the desktop.
bool storageKept();
std::string storageProblem();

// Called after every write the settings store committed: in the browser the data folder is
// written back to the browser's storage at once (writes in flight are joined, never dropped);
// on the desktop the write is on the disk already and this does nothing.
void persistWrites();
// Writes handed to persistWrites() that the browser's storage has not confirmed yet; false
// once every write is kept. Always false on the desktop.
bool writesInFlight();
// True when the browser's storage failed a write back (then the writes are tried again with
// the next one). Always false on the desktop.
bool persistFailing();

// The phone's accelerometer as the browser last reported it (devicemotion: the acceleration
// including gravity, m/s^2, on the device's axes, which are SDL's sensor axes) and how far the
// screen is turned from the device's natural orientation (0, 90, 180 or 270 degrees, counter-
// clockwise). False until a reading came; always false on the desktop, where SDL reads the
// sensors itself.
struct Motion {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int screenAngle = 0;
};
bool latestMotion(Motion& out);
// True once the player refused the motion sensors where the browser asks first (iOS asks at
// the first tap). Always false on the desktop.
bool motionRefused();

// Changes of the player's attention that the window's events do not carry: in the browser, a
// phone held upright (the page covers the game with a card asking to turn it). Nothing comes
// on the desktop.
void onAttention(std::function<void(bool)> sink);

// Whether work may run on threads of its own beside the frame (the sounds made ahead, the GL
// driver loaded early). The browser build has no worker threads: there each sound is made
// when it is first asked for.
bool workerThreads();

// Whether an OpenAL context may be asked for OpenAL Soft's output limiter. The browser's
// OpenAL refuses a context with that attribute.
bool audioLimiterAvailable();

}  // namespace eng::platform
