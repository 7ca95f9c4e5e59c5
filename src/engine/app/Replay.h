#pragma once
// Replays: a session written down frame by frame so that it can be played back exactly.
//
// The file is JSON lines (one JSON value a line, UTF-8), version 1:
//   1. the header: {"replay":"tarmac-comet","version":1,"seed":N,"scene":"0","width":W,
//      "height":H,"dpi":D,"pixelsPerPoint":P,"services":"scripted"|"local","offline":B,
//      "editor":B,"store":[[KEY,"int"|"float"|"text",VALUE],...]} (the store as the session
//      began, every key);
//   2. then, in the order they happened, script commands that change the game without input or
//      frames, {"cmd":"store TotalCoins int 100"} (only those the app lets a replay carry, with
//      finite numbers: a replay is outside input), and frames, {"dt":S} with, when there was
//      any, "in":[OP,...] (the input changes of the frame, below) and "screen":[W,H] (the
//      layout size when it changed);
//   3. last, {"end":{"frames":N,"state":{TARGET:VALUE,...},"store":[...]}}: what the session
//      ended with, which playback checks.
// An input change is an array that starts with its kind:
//   ["key",SDL_KEYCODE,DOWN] ["move",X,Y,DX,DY,TOUCH] ["button",N,DOWN,TOUCH]
//   ["tpress"|"tmove"|"trelease",DEVICE,FINGER,X,Y] ["axis",NAME,V] ["pad+",ID,NAME] ["pad-",ID]
//   ["padbutton",ID,N,DOWN] ["padaxis",ID,AXIS,V] ["accel",X,Y,Z] ["head",YAW,PITCH]
//   ["window",W,H]

#include "engine/input/InputOp.h"
#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The version of the replay files this build writes and reads.
inline constexpr int kReplayVersion = 1;

// A replay file that cannot be read: the message names the line and what is wrong.
struct ReplayError {
    std::string message;
};

// One stored value.
struct StoredValue {
    std::string key;
    SettingsStore::Kind kind = SettingsStore::Kind::Int;
    int i = 0;
    float f = 0;
    std::string text;
    bool operator==(const StoredValue&) const = default;
};

// Every key of the store, sorted by key.
std::vector<StoredValue> snapshotStore(const SettingsStore& store);
// Makes the store hold exactly `values`.
void restoreStore(SettingsStore& store, const std::vector<StoredValue>& values);
// How a stored value prints ("int 3", "float 0.5", "text abc").
std::string storedValueText(const StoredValue& v);

// How the session began.
struct ReplayHeader {
    std::uint64_t seed = 1;
    std::string scene = "0";
    int width = 1280;
    int height = 720;
    float dpi = 96;
    float pixelsPerPoint = 1;
    bool scriptedServices = true;
    bool offline = false;
    bool editor = false;
    std::vector<StoredValue> store;
};

// One step of the session: a command, or a frame.
struct ReplayStep {
    std::optional<std::string> command;  // set for a command; the rest is for frames
    int line = 0;                        // the line of the file it came from
    double dt = 0;
    std::vector<InputOp> input;
    std::optional<std::pair<int, int>> screen;
};

// How the session ended.
struct ReplayEnd {
    long frames = 0;
    std::map<std::string, std::string> state;
    std::vector<StoredValue> store;
};

// A whole replay file.
struct Replay {
    ReplayHeader header;
    std::vector<ReplayStep> steps;
    std::optional<ReplayEnd> end;  // absent when the session stopped before it finished
    long frames() const;
};

// Reads a replay; throws ReplayError naming the line for anything malformed.
Replay readReplay(std::istream& in);
// Reads a replay file; throws ReplayError when it cannot be opened or read.
Replay readReplayFile(const std::string& path);

// Writes a replay as the session goes, a line at a time.
class ReplayWriter {
  public:
    // Opens `path` for writing; false (and nothing written) when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // The first line.
    void header(const ReplayHeader& h);
    // A command that ran between frames.
    void command(std::string_view line);
    // The input of the frame that is about to run.
    void input(const InputOp& op) { pending_.push_back(op); }
    // A frame of `dt` real seconds with the input gathered since the last frame, and the layout
    // size when it changed.
    void frame(double dt, std::optional<std::pair<int, int>> screen);
    // The last line; the file is closed after it.
    void end(const ReplayEnd& e);
    long frames() const { return frames_; }

  private:
    std::ofstream out_;
    std::vector<InputOp> pending_;
    long frames_ = 0;
};

}  // namespace eng
