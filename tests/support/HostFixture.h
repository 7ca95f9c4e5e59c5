#pragma once
// Frame stepping shared by every test fixture: a host run for a number of frames of a fixed
// length, with the input's frame begun first where the fixture feeds input (as the app does),
// and a run that stops as soon as a condition holds.

#include "engine/core/FrameHost.h"

namespace eng::test {

// Runs `n` frames of `dt` seconds.
inline void runFrames(FrameHost& host, int n, double dt) {
    for (int i = 0; i < n; ++i)
        host.runFrame(dt);
}

// Runs `n` frames of `dt` seconds, beginning the input's frame before each (ControlInput, or
// anything with its beginFrame).
template <class Input>
void runFrames(FrameHost& host, Input& input, int n, double dt) {
    for (int i = 0; i < n; ++i) {
        input.beginFrame(dt);
        host.runFrame(dt);
    }
}

// Steps (one frame each) until `done` holds, for at most `seconds` of frames of `dt`; says
// whether it held at the end.
template <class Done, class Step>
bool runUntil(Done done, double seconds, double dt, Step step) {
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

}  // namespace eng::test
