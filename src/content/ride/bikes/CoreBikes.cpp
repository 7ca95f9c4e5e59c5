/*
 * Builds the ridable bikes in code. A table of looks gives the measurements, colours and body
 * function of each, and the meshes made from a row are cached and shared by later instances.
 * buildBike() hangs them on a tree of objects with physics, sound and control, while the showcase
 * template shows the same meshes without any of that. The cockpit seen from the saddle has a small
 * table and a cache of its own. A bike's index is its row in both tables, so their order must
 * agree.
 */
#include "content/ride/bikes/CoreBikes.h"
#include "content/ride/bikes/CoreCrashShow.h"
#include "content/ride/bikes/CoreRideVoice.h"

#include "content/ride/RideScene.h"
#include "content/ride/bikes/CoreEffectPulse.h"
#include "content/ride/bikes/CoreShapes.h"
#include "content/ride/bikes/CoreWheelie.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundController.h"
#include "game/ride/playerBIKEControl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cassert>
#include <cmath>
#include <memory>

namespace content {

namespace {

using glm::vec3;
using glm::vec4;

// Gives an opaque colour. The see-through effects further down take their alpha from their
// materials instead.
constexpr vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

const vec4 kChrome = rgb(0.82f, 0.84f, 0.88f);
const vec4 kBlack = rgb(0.06f, 0.06f, 0.07f);
const vec4 kDarkMetal = rgb(0.24f, 0.25f, 0.27f);
const vec4 kMetal = rgb(0.55f, 0.56f, 0.58f);
const vec4 kHeadLamp = rgb(1.0f, 0.96f, 0.78f);
const vec4 kTailLamp = rgb(1.0f, 0.08f, 0.06f);
const vec4 kSmoky = rgb(0.16f, 0.2f, 0.26f);

// The rider's pose and kit. Points are in the model's space: the rear tyre touches the ground
// at the origin, +Z runs to the front tyre, +X to the right; hands and feet are the right
// ones, the left ones mirrored.
struct RiderLook {
    // Torso, shoulders, head and the tops of the thighs are worked out from this point. Moving it
    // shifts all of those, while hands and feet stay at the grips and pegs and the limbs bend to
    // suit.
    vec3 hip;    // middle of the pelvis
    // Zero is bolt upright. Negative values lean back, as on the cruiser (-4) and the chopper
    // (-14).
    float lean;  // torso from upright, degrees, forward positive
    // The body functions draw the bar to this same point, so one change moves hand and bar
    // together. Keep it within arm's length of the shoulder, which is 0.66 (two pieces of 0.33).
    vec3 grip;   // right hand
    vec3 peg;    // right foot
    vec4 jacket;
    vec4 trousers;
    vec4 helmet;
    vec4 stripe;  // helmet and jacket stripe
    // Rows give their values by position, so a row that needs `peak` has to spell out gloves and
    // boots first, as the dirt bike's does.
    vec4 gloves = rgb(0.1f, 0.1f, 0.11f);
    vec4 boots = rgb(0.1f, 0.09f, 0.09f);
    bool peak = false;  // an off-road helmet's peak
};

// What the meshes of one bike are made from.
struct Parts {
    // Lamps are kept out of this mesh because they are drawn with another material, which ignores
    // the light.
    eng::MeshBuilder body;   // lit: frame, bodywork, engine and rider
    eng::MeshBuilder lamps;  // unlit: head and tail lamps
};

// Declared early because BodyFn takes a BikeLook and BikeLook in turn holds a BodyFn.
struct BikeLook;
using BodyFn = void (*)(Parts&, const BikeLook&);

// One row of the catalogue, filled by position, so a field added in the middle means editing all
// the rows. The rear axle lies at z = 0 and the front one at z = wheelbase, each as high as its
// wheel's radius, which makes both tyres touch y = 0.
struct BikeLook {
    const char* name;
    float wheelbase;
    WheelLook front;
    WheelLook rear;
    // The body functions also lead their pipes to this point or close to it, so the flames follow
    // when it is moved.
    vec3 exhaustTip;  // where the nitrous flames come out, pointing back
    RiderLook rider;
    vec4 paint;
    vec4 accent;
    // Adds the frame, bodywork and lamps to the parts. The rider is added afterwards by
    // meshesOf().
    BodyFn body;
};

// ---------------------------------------------------------------- shared pieces

// Fork legs from the front axle up to the steering head, with the clamps and the axle.
void fork(Parts& p, const BikeLook& l, vec3 head, vec4 color, float spread = 0.11f,
          float radius = 0.045f) {
    // `spread` is half the gap between the legs. The upper clamp is spread * 2 + 0.12 wide, so the
    // default of 0.11 gives 0.34, enough to cover legs whose outer sides lie 0.155 from the
    // middle.
    const vec3 axle(0, l.front.radius, l.wheelbase);
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::tube(p.body, axle + vec3(s * spread, 0, 0), head + vec3(s * spread, 0, 0),
                         radius, color);
    }
    CoreShapes::tube(p.body, axle - vec3(spread + 0.03f, 0, 0), axle + vec3(spread + 0.03f, 0, 0),
                     0.03f, kMetal, 6);
    // The unit direction of the legs, along which the clamps are set: one around the head and one
    // 0.14 to 0.2 below it. The head must not coincide with the axle, since a zero vector cannot
    // be normalized.
    const vec3 d = glm::normalize(head - axle);
    CoreShapes::beam(p.body, head - d * 0.04f, head + d * 0.04f, spread * 2 + 0.12f, 0.12f,
                     kDarkMetal);
    CoreShapes::beam(p.body, head - d * 0.2f, head - d * 0.14f, spread * 2 + 0.1f, 0.1f,
                     kDarkMetal);
}

// The rear swingarm from the rear axle to its pivot, and the axle.
void swingarm(Parts& p, const BikeLook& l, vec3 pivot, vec4 color, float spread = 0.15f) {
    // The arms start at the axle height given by the rear wheel, so a new wheel radius in the
    // table needs no change here. The pivot is a fixed point chosen by each body.
    const vec3 axle(0, l.rear.radius, 0);
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::beam(p.body, axle + vec3(s * spread, 0, 0), pivot + vec3(s * spread, 0, 0),
                         0.05f, 0.09f, color);
    }
    CoreShapes::tube(p.body, axle - vec3(spread + 0.03f, 0, 0), axle + vec3(spread + 0.03f, 0, 0),
                     0.03f, kMetal, 6);
}

// A handlebar across at the grips, on a riser from the steering head.
void handlebar(Parts& p, vec3 head, vec3 grip, vec4 color) {
    const vec3 middle(0, grip.y - 0.03f, grip.z);
    CoreShapes::tube(p.body, head, middle, 0.035f, color, 6);
    // The bar stops 0.06 short of each grip point and the black sleeves begin 0.09 short of it, so
    // they overlap by 0.03 and leave no gap. With grip.x at 0.38 the bar ends at 0.32 and the
    // sleeve runs from 0.29 to 0.43.
    CoreShapes::tube(p.body, {-grip.x + 0.06f, grip.y, grip.z}, {grip.x - 0.06f, grip.y, grip.z},
                     0.025f, color, 6);
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::tube(p.body, {s * (grip.x - 0.09f), grip.y, grip.z},
                         {s * (grip.x + 0.05f), grip.y, grip.z}, 0.035f, kBlack, 6);
    }
}

// A mudguard following a wheel's arc from `fromDeg` to `toDeg` (0 = forward, 90 = up).
void fender(Parts& p, vec3 centre, float radius, float fromDeg, float toDeg, float width,
            vec4 color) {
    constexpr int kSteps = 5;
    // Gives the i-th corner of the arc, 0 to kSteps, and neighbouring beams share a corner so the
    // guard has no breaks. From 95 to 150 degrees the corners are 11 degrees apart: 95, 106, 117
    // and so on, starting just behind the top of the wheel and running down its back.
    auto at = [&](int i) {
        const float a = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / kSteps);
        return centre + vec3(0, std::sin(a), std::cos(a)) * radius;
    };
    for (int i = 0; i < kSteps; ++i)
        CoreShapes::beam(p.body, at(i), at(i + 1), width, 0.035f, color);
}

// A round head lamp: a shell in the body and its glowing face.
void roundLamp(Parts& p, vec3 centre, float radius, vec4 shell) {
    CoreShapes::ball(p.body, centre, radius, shell, {1.0f, 1.0f, 0.8f});
    // The glowing ball has to reach out of the shell to be seen. Its front lies 0.55 + 0.78 x
    // 0.45, about 0.9 radii ahead of the centre, against 0.8 for the shell.
    CoreShapes::ball(p.lamps, centre + vec3(0, 0, radius * 0.55f), radius * 0.78f, kHeadLamp,
                     {1.0f, 1.0f, 0.45f});
}

// Mirrors on short stalks at both ends of the bar.
void mirrors(Parts& p, vec3 base, float spread, float height) {
    for (float s : {-1.0f, 1.0f}) {
        // `spread` is the mirror's own distance from the middle and not an offset from the base: a
        // base at 0.3 with a spread of 0.34 puts the stalk only 0.04 outwards. The sign of s
        // mirrors both ends, so base.x is given positive.
        const vec3 from(s * base.x, base.y, base.z);
        const vec3 to(s * spread, base.y + height, base.z - 0.02f);
        CoreShapes::tube(p.body, from, to, 0.012f, kBlack, 4);
        CoreShapes::block(p.body, to + vec3(0, 0.02f, 0), {0.11f, 0.07f, 0.03f}, kBlack);
    }
}

// A V-twin: crankcase with two finned barrels leaning fore and aft.
void vTwin(Parts& p, vec3 crank, vec4 barrels, float size = 1.0f) {
    CoreShapes::block(p.body, crank, vec3(0.26f, 0.26f, 0.4f) * size, kMetal);
    // `size` scales the offsets and the thicknesses but not the crank's position, so a bigger
    // engine grows around the same point. The caps' turns of 30 and 25 degrees match the slopes of
    // the barrels: 0.2 over 0.34 is about 30 degrees and 0.16 over 0.34 about 25.
    const vec3 fore = crank + vec3(0, 0.34f, 0.2f) * size;
    const vec3 aft = crank + vec3(0, 0.34f, -0.16f) * size;
    CoreShapes::tube(p.body, crank, fore, 0.11f * size, barrels, 8);
    CoreShapes::tube(p.body, crank, aft, 0.11f * size, barrels, 8);
    CoreShapes::block(p.body, fore, vec3(0.2f, 0.08f, 0.2f) * size, kChrome, {-30, 0, 0});
    CoreShapes::block(p.body, aft, vec3(0.2f, 0.08f, 0.2f) * size, kChrome, {25, 0, 0});
}

// The rider, posed from the look's hip, lean, grips and pegs.
void rider(Parts& p, const RiderLook& r) {
    constexpr float kTorso = 0.6f;
    constexpr float kUpperArm = 0.33f;
    constexpr float kForearm = 0.33f;
    constexpr float kThigh = 0.47f;
    constexpr float kShin = 0.47f;
    const float lean = glm::radians(r.lean);
    // The torso's own up direction. At a lean of 0 it is straight up, and a positive lean tips it
    // towards +Z, the front of the bike.
    const vec3 up(0, std::cos(lean), std::sin(lean));
    const vec3 hip = r.hip;
    const vec3 shoulders = hip + up * kTorso;

    // Pelvis, torso (a back plate and a chest a little narrower), stripe.
    CoreShapes::block(p.body, hip, {0.36f, 0.18f, 0.3f}, r.trousers, {-r.lean, 0, 0});
    CoreShapes::beam(p.body, hip, shoulders, 0.4f, 0.26f, r.jacket);
    // Deeper than the torso (0.28 against 0.26), so the stripe shows on both chest and back
    // instead of being buried in the jacket.
    CoreShapes::beam(p.body, hip + up * 0.1f, shoulders - up * 0.05f, 0.12f, 0.28f, r.stripe);
    CoreShapes::ball(p.body, shoulders, 0.2f, r.jacket, {1.05f, 0.55f, 0.7f});

    // Head: neck, helmet, visor (and the off-road peak).
    const vec3 headDir = glm::normalize(up * 0.55f + vec3(0, 0.45f, 0.0f));
    // headDir is a mix of the torso's direction and straight up, so the head leans less than the
    // back and the rider looks ahead. The sport rider's 52 degrees become about 29 at the neck.
    const vec3 head = shoulders + headDir * 0.24f + vec3(0, 0, 0.05f);
    CoreShapes::tube(p.body, shoulders, head, 0.07f, kBlack, 6);
    CoreShapes::ball(p.body, head, 0.17f, r.helmet, {0.95f, 1.0f, 1.1f}, 6, 10);
    CoreShapes::block(p.body, head + vec3(0, 0.14f, -0.02f), {0.06f, 0.04f, 0.3f}, r.stripe);
    CoreShapes::block(p.body, head + vec3(0, 0.0f, 0.14f), {0.24f, 0.08f, 0.1f}, kSmoky);
    if (r.peak)
        CoreShapes::block(p.body, head + vec3(0, 0.12f, 0.2f), {0.22f, 0.025f, 0.2f}, r.stripe,
                          {-15, 0, 0});

    for (float s : {-1.0f, 1.0f}) {
        const vec3 shoulder = shoulders + vec3(s * 0.21f, -0.03f, 0);
        // The look holds the right hand only; s = -1 mirrors it to the left. The same goes for the
        // foot below.
        const vec3 hand(s * r.grip.x, r.grip.y, r.grip.z);
        // The last argument is the side the elbow bends to: outwards, down and a little back. On
        // the naked bike the shoulder is about 0.63 from the hand, so the arm of 0.66 is nearly
        // straight. Grips further away would ask for more than the arm's length.
        const vec3 elbow =
            CoreShapes::bendJoint(shoulder, hand, kUpperArm, kForearm, {s * 0.7f, -0.6f, -0.3f});
        CoreShapes::beam(p.body, shoulder, elbow, 0.12f, 0.12f, r.jacket);
        CoreShapes::beam(p.body, elbow, hand, 0.1f, 0.1f, r.jacket);
        CoreShapes::block(p.body, hand, {0.1f, 0.1f, 0.11f}, r.gloves);

        const vec3 hipJoint = hip + vec3(s * 0.13f, 0, 0);
        const vec3 foot(s * r.peg.x, r.peg.y, r.peg.z);
        // Knees bend outwards, up and mainly forward. The leg is 0.94 long in all, and the naked
        // bike's foot is about 0.6 from the hip, which gives a clearly bent knee.
        const vec3 knee =
            CoreShapes::bendJoint(hipJoint, foot, kThigh, kShin, {s * 0.3f, 0.35f, 1.0f});
        CoreShapes::beam(p.body, hipJoint, knee, 0.16f, 0.17f, r.trousers);
        CoreShapes::beam(p.body, knee, foot + vec3(0, 0.05f, 0), 0.13f, 0.14f, r.trousers);
        CoreShapes::block(p.body, foot + vec3(0, 0, 0.06f), {0.12f, 0.12f, 0.26f}, r.boots);
    }
}

// ---------------------------------------------------------------- the six bodies

void nakedBody(Parts& p, const BikeLook& l) {
    // Most points in this body are fixed and suit a wheelbase of 1.66. Only the fork, swingarm,
    // mudguards, bar and the end of the exhaust follow the look, so a new wheelbase moves the
    // front wheel but leaves the head, frame, tank and lamp behind. The other bodies work the same
    // way.
    const vec3 head(0, 1.08f, 1.36f);
    fork(p, l, head, rgb(0.85f, 0.6f, 0.15f));
    swingarm(p, l, {0, 0.62f, 0.62f}, kDarkMetal);
    // Trellis frame in the accent colour.
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::tube(p.body, head + vec3(s * 0.1f, 0, 0), {s * 0.16f, 0.66f, 0.6f}, 0.03f,
                         l.accent, 6);
        CoreShapes::tube(p.body, head + vec3(s * 0.1f, -0.1f, 0), {s * 0.16f, 0.46f, 0.98f}, 0.03f,
                         l.accent, 6);
        CoreShapes::tube(p.body, {s * 0.16f, 0.46f, 0.98f}, {s * 0.16f, 0.66f, 0.6f}, 0.03f,
                         l.accent, 6);
        CoreShapes::tube(p.body, {s * 0.12f, 0.95f, 0.75f}, {s * 0.09f, 1.08f, 0.1f}, 0.025f,
                         l.accent, 6);
    }
    // Engine, radiator, exhaust.
    CoreShapes::block(p.body, {0, 0.56f, 0.92f}, {0.36f, 0.36f, 0.44f}, kDarkMetal);
    CoreShapes::block(p.body, {0, 0.8f, 1.02f}, {0.3f, 0.16f, 0.3f}, kMetal, {-20, 0, 0});
    CoreShapes::block(p.body, {0, 0.78f, 1.24f}, {0.42f, 0.3f, 0.06f}, kBlack, {-15, 0, 0});
    // Each length of pipe starts where the one before it ended. A bend that is moved has to be
    // changed in both calls, or the pipe comes apart.
    CoreShapes::tube(p.body, {0.1f, 0.5f, 1.12f}, {0.14f, 0.33f, 0.72f}, 0.04f, kChrome, 6);
    CoreShapes::tube(p.body, {0.14f, 0.33f, 0.72f}, {0.22f, 0.45f, 0.4f}, 0.04f, kChrome, 6);
    // The silencer ends at the look's exhaust tip, which is also where the nitrous flames are
    // hung.
    CoreShapes::tube(p.body, {0.22f, 0.45f, 0.4f}, l.exhaustTip, 0.08f, kDarkMetal, 8);
    // Tank, seat, tail.
    CoreShapes::prism(p.body,
                      {{1.36f, 1.17f, 0.2f},
                       {1.0f, 1.24f, 0.25f},
                       {0.76f, 1.1f, 0.2f},
                       {0.92f, 0.88f, 0.3f},
                       {1.3f, 0.95f, 0.26f}},
                      l.paint);
    // A panel on the tank's flanks. Its points are z, y and a width, and the widths of 0.305 to
    // 0.31 are just above the tank's largest, 0.3, so the accent colour stands out of the paint
    // instead of vanishing inside it.
    CoreShapes::prism(
        p.body,
        {{1.12f, 1.06f, 0.305f}, {0.98f, 1.1f, 0.31f}, {0.9f, 0.92f, 0.31f}, {1.06f, 0.9f, 0.305f}},
        l.accent);
    CoreShapes::prism(
        p.body,
        {{0.8f, 1.06f, 0.16f}, {0.36f, 1.1f, 0.14f}, {0.32f, 1.0f, 0.13f}, {0.74f, 0.96f, 0.16f}},
        kBlack);
    CoreShapes::prism(
        p.body,
        {{0.38f, 1.1f, 0.14f}, {0.0f, 1.24f, 0.07f}, {-0.04f, 1.17f, 0.06f}, {0.32f, 0.98f, 0.14f}},
        l.paint);
    CoreShapes::block(p.lamps, {0, 1.2f, -0.05f}, {0.11f, 0.05f, 0.03f}, kTailLamp, {-20, 0, 0});
    // The 0.06 added to the radius keeps the guard clear of the tyre, and it is narrower than the
    // tyre's 0.25.
    fender(p, {0, l.rear.radius, 0}, l.rear.radius + 0.06f, 95, 150, 0.2f, kBlack);
    fender(p, {0, l.front.radius, l.wheelbase}, l.front.radius + 0.06f, 30, 120, 0.16f, l.paint);
    // Round lamp and bar.
    roundLamp(p, {0, 1.0f, 1.55f}, 0.12f, kBlack);
    handlebar(p, head + vec3(0, 0.04f, 0), l.rider.grip, kBlack);
    mirrors(p, {0.3f, l.rider.grip.y, l.rider.grip.z}, 0.34f, 0.18f);
}

// The floorboards here are fixed points set to the rider's feet: their top is at 0.36 + 0.015 =
// 0.375, and the boots, 0.12 high around y = 0.44, end at 0.38. If the peg in the table moves, the
// boards have to move with it.
void cruiserBody(Parts& p, const BikeLook& l) {
    const vec3 head(0, 1.06f, 1.62f);
    fork(p, l, head, kChrome, 0.1f, 0.05f);
    swingarm(p, l, {0, 0.5f, 0.55f}, kBlack, 0.19f);
    // Frame rails and the down tube.
    CoreShapes::tube(p.body, head, {0, 0.9f, 0.55f}, 0.04f, kBlack, 6);
    CoreShapes::tube(p.body, head, {0, 0.3f, 1.3f}, 0.04f, kBlack, 6);
    CoreShapes::tube(p.body, {0, 0.3f, 1.3f}, {0, 0.3f, 0.55f}, 0.04f, kBlack, 6);
    vTwin(p, {0, 0.44f, 0.92f}, kDarkMetal, 1.05f);
    // Teardrop tank with a chrome strip, low scooped seat, long rear fender.
    CoreShapes::prism(p.body,
                      {{1.62f, 1.08f, 0.17f},
                       {1.3f, 1.16f, 0.24f},
                       {0.98f, 1.02f, 0.2f},
                       {1.15f, 0.88f, 0.21f},
                       {1.55f, 0.92f, 0.17f}},
                      l.paint);
    CoreShapes::beam(p.body, {0, 1.17f, 1.5f}, {0, 1.1f, 1.05f}, 0.05f, 0.02f, kChrome);
    CoreShapes::prism(p.body,
                      {{1.0f, 0.86f, 0.2f},
                       {0.62f, 0.8f, 0.25f},
                       {0.42f, 0.92f, 0.21f},
                       {0.36f, 0.82f, 0.19f},
                       {0.62f, 0.68f, 0.2f}},
                      rgb(0.28f, 0.16f, 0.09f));
    // The arc runs from low in front of the wheel to just below the axle's height behind it (185
    // degrees). Over 165 degrees the five beams turn 33 degrees each, coarser than on the short
    // guards.
    fender(p, {0, l.rear.radius, 0}, l.rear.radius + 0.06f, 20, 185, 0.36f, l.paint);
    fender(p, {0, l.front.radius, l.wheelbase}, l.front.radius + 0.05f, 0, 130, 0.2f, l.paint);
    CoreShapes::block(p.lamps, {0, 0.78f, -0.45f}, {0.12f, 0.06f, 0.05f}, kTailLamp, {-60, 0, 0});
    // Two long chrome pipes on the right.
    for (float h : {0.0f, 0.12f}) {
        CoreShapes::tube(p.body, {0.1f, 0.6f + h, 1.1f}, {0.24f, 0.38f + h, 0.85f}, 0.045f, kChrome,
                         6);
        // The two pipes share one tip in the look and are set apart by h. With the tip at y = 0.45
        // they end at 0.35 and 0.47, so the flames come out beside the upper one.
        CoreShapes::tube(p.body, {0.24f, 0.38f + h, 0.85f}, l.exhaustTip + vec3(0, h - 0.1f, 0),
                         0.055f, kChrome, 8);
    }
    // Floorboards, wide bars, big lamp, saddle springs.
    for (float s : {-1.0f, 1.0f})
        CoreShapes::block(p.body, {s * 0.3f, 0.36f, 1.28f}, {0.18f, 0.03f, 0.34f}, kChrome);
    roundLamp(p, {0, 1.0f, 1.78f}, 0.14f, kChrome);
    handlebar(p, head + vec3(0, 0.06f, 0), l.rider.grip, kChrome);
    mirrors(p, {0.3f, l.rider.grip.y, l.rider.grip.z}, 0.4f, 0.2f);
}

// Both mudguards are prisms here and not fender() arcs, because they stand high above the wheels
// instead of following them. They are fixed points, so larger wheels in the table would have to be
// checked against them.
void dirtBody(Parts& p, const BikeLook& l) {
    const vec3 head(0, 1.22f, 1.3f);
    fork(p, l, head, rgb(0.9f, 0.7f, 0.15f), 0.1f, 0.055f);
    swingarm(p, l, {0, 0.68f, 0.68f}, kMetal, 0.13f);
    CoreShapes::tube(p.body, head, {0, 0.5f, 1.05f}, 0.035f, kMetal, 6);
    CoreShapes::tube(p.body, {0, 0.5f, 1.05f}, {0, 0.5f, 0.7f}, 0.035f, kMetal, 6);
    CoreShapes::block(p.body, {0, 0.68f, 0.9f}, {0.28f, 0.36f, 0.36f}, kMetal);
    CoreShapes::block(p.body, {0, 0.92f, 0.95f}, {0.22f, 0.14f, 0.24f}, kDarkMetal, {-20, 0, 0});
    // Shrouds and tank, long flat seat, high rear fender, high front beak.
    CoreShapes::prism(p.body,
                      {{1.32f, 1.32f, 0.2f},
                       {0.95f, 1.3f, 0.19f},
                       {0.8f, 1.14f, 0.18f},
                       {1.05f, 0.92f, 0.27f},
                       {1.36f, 1.05f, 0.22f}},
                      l.paint);
    CoreShapes::prism(p.body,
                      {{1.05f, 1.35f, 0.12f},
                       {0.08f, 1.32f, 0.12f},
                       {0.04f, 1.24f, 0.12f},
                       {0.98f, 1.22f, 0.12f}},
                      l.accent);
    CoreShapes::prism(p.body,
                      {{0.45f, 1.26f, 0.16f},
                       {-0.4f, 1.32f, 0.09f},
                       {-0.38f, 1.25f, 0.09f},
                       {0.38f, 1.04f, 0.16f}},
                      l.paint);
    // The beak's lowest point is 0.95, only 0.03 above the top of the front tyre at 2 x 0.46 =
    // 0.92.
    CoreShapes::prism(
        p.body,
        {{1.95f, 1.0f, 0.1f}, {1.45f, 1.1f, 0.12f}, {1.5f, 1.02f, 0.12f}, {1.9f, 0.95f, 0.1f}},
        l.paint);
    // Number plate on the front.
    CoreShapes::block(p.body, {0, 1.3f, 1.42f}, {0.3f, 0.24f, 0.04f}, rgb(0.95f, 0.95f, 0.95f),
                      {-20, 0, 0});
    // Set 0.025 ahead of the plate with the same tilt. The plate is 0.04 thick and this block
    // 0.02, so it sticks out by about 0.015 and is not hidden.
    CoreShapes::block(p.body, {0, 1.3f, 1.445f}, {0.1f, 0.14f, 0.02f}, l.accent, {-20, 0, 0});
    // High exhaust on the right.
    CoreShapes::tube(p.body, {0.08f, 0.82f, 1.05f}, {0.16f, 0.95f, 0.55f}, 0.04f, kMetal, 6);
    CoreShapes::tube(p.body, {0.16f, 0.95f, 0.55f}, l.exhaustTip, 0.07f, kDarkMetal, 8);
    CoreShapes::block(p.lamps, {0, 1.27f, -0.38f}, {0.08f, 0.04f, 0.03f}, kTailLamp);
    handlebar(p, head + vec3(0, 0.04f, 0), l.rider.grip, kMetal);
    // Hand guards.
    for (float s : {-1.0f, 1.0f})
        CoreShapes::block(p.body,
                          {s * (l.rider.grip.x - 0.02f), l.rider.grip.y, l.rider.grip.z + 0.1f},
                          {0.18f, 0.08f, 0.04f}, l.accent);
}

// This body draws its own bar instead of calling handlebar(), as the grips are 0.46 above the
// steering head and need two risers. The long fork comes from the wheelbase of 2.4 and needs no
// special code.
void chopperBody(Parts& p, const BikeLook& l) {
    const vec3 head(0, 1.12f, 1.74f);
    fork(p, l, head, kChrome, 0.09f, 0.04f);
    swingarm(p, l, {0, 0.42f, 0.5f}, kChrome, 0.2f);
    // Stretched frame: backbone, down tube and the cradle under the engine.
    CoreShapes::tube(p.body, head, {0, 0.82f, 0.45f}, 0.045f, kBlack, 6);
    CoreShapes::tube(p.body, head, {0, 0.28f, 1.35f}, 0.045f, kBlack, 6);
    CoreShapes::tube(p.body, {0, 0.28f, 1.35f}, {0, 0.28f, 0.45f}, 0.045f, kBlack, 6);
    vTwin(p, {0, 0.46f, 0.98f}, kChrome, 1.15f);
    // Peanut tank with a flame stripe, low seat, sissy bar, short rear fender.
    CoreShapes::prism(p.body,
                      {{1.62f, 1.12f, 0.13f},
                       {1.38f, 1.17f, 0.16f},
                       {1.18f, 1.06f, 0.13f},
                       {1.36f, 0.96f, 0.14f},
                       {1.58f, 1.0f, 0.13f}},
                      l.paint);
    CoreShapes::prism(p.body,
                      {{1.56f, 1.09f, 0.165f},
                       {1.4f, 1.12f, 0.17f},
                       {1.28f, 1.04f, 0.17f},
                       {1.45f, 1.02f, 0.165f}},
                      l.accent);
    CoreShapes::prism(p.body,
                      {{0.82f, 0.8f, 0.16f},
                       {0.42f, 0.74f, 0.19f},
                       {0.26f, 0.86f, 0.16f},
                       {0.2f, 0.74f, 0.15f},
                       {0.5f, 0.64f, 0.17f}},
                      kBlack);
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::tube(p.body, {s * 0.17f, 0.72f, 0.22f}, {s * 0.15f, 1.5f, 0.05f}, 0.025f,
                         kChrome, 6);
    }
    // Joins the tops of the two uprights. It reaches 0.16 to each side where they stand at 0.15,
    // so it covers their ends.
    CoreShapes::tube(p.body, {-0.16f, 1.5f, 0.05f}, {0.16f, 1.5f, 0.05f}, 0.025f, kChrome, 6);
    CoreShapes::block(p.body, {0, 1.2f, 0.14f}, {0.26f, 0.3f, 0.07f}, kBlack, {-12, 0, 0});
    fender(p, {0, l.rear.radius, 0}, l.rear.radius + 0.05f, 60, 175, 0.38f, l.paint);
    CoreShapes::block(p.lamps, {0, 0.7f, -0.42f}, {0.1f, 0.05f, 0.05f}, kTailLamp);
    // Staggered upswept pipes on the right.
    for (float h : {0.0f, 0.14f}) {
        CoreShapes::tube(p.body, {0.1f, 0.62f + h, 1.12f}, {0.25f, 0.4f + h, 0.8f}, 0.045f, kChrome,
                         6);
        // With the tip at y = 0.62 the pipes end at 0.5 and 0.64, again placing the flames by the
        // upper one.
        CoreShapes::tube(p.body, {0.25f, 0.4f + h, 0.8f}, l.exhaustTip + vec3(0, h - 0.12f, 0),
                         0.05f, kChrome, 8);
    }
    // Ape hangers on tall risers, a small lamp low on the fork.
    for (float s : {-1.0f, 1.0f}) {
        // Each side is one chain: up from the head to a corner 0.02 above and 0.08 ahead of the
        // grip, then back and out to the bar's end, then the black sleeve. The corner's x is fixed
        // at 0.2, so the grips must be further out than that.
        CoreShapes::tube(p.body, head + vec3(s * 0.06f, 0.04f, 0),
                         {s * 0.2f, l.rider.grip.y + 0.02f, l.rider.grip.z + 0.08f}, 0.025f,
                         kChrome, 6);
        CoreShapes::tube(p.body, {s * 0.2f, l.rider.grip.y + 0.02f, l.rider.grip.z + 0.08f},
                         {s * (l.rider.grip.x - 0.05f), l.rider.grip.y, l.rider.grip.z}, 0.025f,
                         kChrome, 6);
        CoreShapes::tube(p.body, {s * (l.rider.grip.x - 0.08f), l.rider.grip.y, l.rider.grip.z},
                         {s * (l.rider.grip.x + 0.05f), l.rider.grip.y, l.rider.grip.z}, 0.035f,
                         kBlack, 6);
    }
    roundLamp(p, {0, 0.95f, 1.92f}, 0.1f, kChrome);
    // The forward pegs, at the same z = 1.45 as the rider's feet in the table and reaching past
    // their x of 0.32. They do not follow the look by themselves.
    for (float s : {-1.0f, 1.0f})
        CoreShapes::tube(p.body, {s * 0.1f, 0.4f, 1.45f}, {s * 0.36f, 0.4f, 1.45f}, 0.02f, kChrome,
                         6);
}

// The mirrors are blocks on the fairing, so mirrors() is not called, and the rear wheel gets no
// mudguard between the panniers. Fairing, screen, tank and seats are placed by hand against each
// other along the z axis.
void tourerBody(Parts& p, const BikeLook& l) {
    const vec3 head(0, 1.12f, 1.5f);
    fork(p, l, head, kBlack, 0.12f, 0.05f);
    swingarm(p, l, {0, 0.56f, 0.6f}, kMetal, 0.16f);
    // Flat twin engine with its cylinders standing out to the sides.
    CoreShapes::block(p.body, {0, 0.55f, 0.95f}, {0.36f, 0.34f, 0.5f}, kMetal);
    CoreShapes::tube(p.body, {-0.42f, 0.5f, 1.02f}, {0.42f, 0.5f, 1.02f}, 0.11f, kMetal, 8);
    for (float s : {-1.0f, 1.0f})
        CoreShapes::block(p.body, {s * 0.43f, 0.5f, 1.02f}, {0.06f, 0.2f, 0.24f}, kBlack);
    // Big fairing with a tall screen, tank, two seats.
    CoreShapes::prism(p.body,
                      {{1.98f, 0.82f, 0.18f},
                       {1.78f, 1.24f, 0.32f},
                       {1.42f, 1.3f, 0.4f},
                       {1.2f, 0.96f, 0.44f},
                       {1.32f, 0.58f, 0.36f},
                       {1.76f, 0.58f, 0.24f}},
                      l.paint);
    // The screen is part of the body mesh and shares its opaque paint material, so it is shown as
    // dark glass and cannot be seen through.
    CoreShapes::prism(
        p.body,
        {{1.76f, 1.25f, 0.26f}, {1.52f, 1.72f, 0.2f}, {1.46f, 1.69f, 0.22f}, {1.6f, 1.29f, 0.3f}},
        kSmoky);
    CoreShapes::prism(
        p.body,
        {{1.32f, 1.24f, 0.3f}, {0.95f, 1.22f, 0.3f}, {0.86f, 0.98f, 0.32f}, {1.24f, 0.96f, 0.35f}},
        l.paint);
    CoreShapes::prism(
        p.body,
        {{0.98f, 1.12f, 0.21f}, {0.5f, 1.1f, 0.22f}, {0.46f, 1.0f, 0.2f}, {0.9f, 0.98f, 0.2f}},
        kBlack);
    CoreShapes::prism(
        p.body,
        {{0.5f, 1.22f, 0.19f}, {0.05f, 1.24f, 0.18f}, {0.02f, 1.1f, 0.18f}, {0.46f, 1.04f, 0.2f}},
        kBlack);
    // Panniers, top box, their silver lids.
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::block(p.body, {s * 0.34f, 0.78f, 0.02f}, {0.2f, 0.36f, 0.6f}, l.paint);
        // The lid is 0.01 wider and longer than the case, so their sides do not lie in the same
        // plane and flicker. It also sinks 0.01 into the case, whose top is at 0.96.
        CoreShapes::block(p.body, {s * 0.34f, 0.97f, 0.02f}, {0.21f, 0.04f, 0.61f}, l.accent);
    }
    CoreShapes::block(p.body, {0, 1.38f, -0.14f}, {0.42f, 0.28f, 0.36f}, l.paint);
    CoreShapes::block(p.body, {0, 1.53f, -0.14f}, {0.4f, 0.04f, 0.34f}, l.accent);
    CoreShapes::block(p.lamps, {0, 1.38f, -0.33f}, {0.3f, 0.05f, 0.02f}, kTailLamp);
    fender(p, {0, l.front.radius, l.wheelbase}, l.front.radius + 0.05f, 20, 120, 0.18f, l.paint);
    // Exhaust on the right, twin head lamps, crash bars, mirrors on the fairing.
    CoreShapes::tube(p.body, {0.16f, 0.4f, 0.9f}, {0.26f, 0.4f, 0.35f}, 0.04f, kChrome, 6);
    CoreShapes::tube(p.body, {0.26f, 0.42f, 0.35f}, l.exhaustTip, 0.08f, kChrome, 8);
    for (float s : {-1.0f, 1.0f}) {
        CoreShapes::block(p.lamps, {s * 0.09f, 0.98f, 1.9f}, {0.12f, 0.07f, 0.05f}, kHeadLamp,
                          {0, s * 10.0f, 0});
        CoreShapes::tube(p.body, {s * 0.2f, 0.85f, 1.28f}, {s * 0.5f, 0.5f, 1.22f}, 0.025f, kChrome,
                         6);
        CoreShapes::block(p.body, {s * 0.42f, 1.2f, 1.52f}, {0.14f, 0.08f, 0.04f}, l.paint);
    }
    handlebar(p, head + vec3(0, 0.04f, 0), l.rider.grip, kBlack);
}

// The fairing hides most of the frame, so only the fork, swingarm and engine block are drawn
// behind it. The low grips and the lean of 52 degrees in the table belong together: raising one
// without the other pulls the arms out of shape.
void sportBody(Parts& p, const BikeLook& l) {
    const vec3 head(0, 1.04f, 1.42f);
    fork(p, l, head, rgb(0.9f, 0.75f, 0.2f), 0.1f, 0.05f);
    swingarm(p, l, {0, 0.6f, 0.66f}, kMetal, 0.15f);
    CoreShapes::block(p.body, {0, 0.56f, 0.88f}, {0.34f, 0.38f, 0.46f}, kDarkMetal);
    // Full fairing with the accent stripe and a short screen.
    CoreShapes::prism(p.body,
                      {{1.84f, 0.88f, 0.1f},
                       {1.58f, 1.16f, 0.26f},
                       {1.22f, 1.1f, 0.33f},
                       {1.0f, 0.5f, 0.3f},
                       {1.2f, 0.36f, 0.22f},
                       {1.55f, 0.5f, 0.2f}},
                      l.paint);
    // Slightly wider than the fairing at its widest (0.335 against 0.33), so that the stripe lies
    // on top of the paint.
    CoreShapes::prism(
        p.body,
        {{1.5f, 0.95f, 0.28f}, {1.2f, 0.92f, 0.335f}, {1.06f, 0.6f, 0.31f}, {1.3f, 0.62f, 0.3f}},
        l.accent);
    CoreShapes::prism(
        p.body,
        {{1.6f, 1.15f, 0.2f}, {1.4f, 1.36f, 0.14f}, {1.34f, 1.3f, 0.17f}, {1.44f, 1.1f, 0.24f}},
        kSmoky);
    // Tank, seat, high tail with its lamp, belly pan.
    CoreShapes::prism(p.body,
                      {{1.24f, 1.14f, 0.25f},
                       {0.9f, 1.2f, 0.24f},
                       {0.72f, 1.06f, 0.2f},
                       {0.95f, 0.86f, 0.29f},
                       {1.22f, 0.9f, 0.3f}},
                      l.paint);
    CoreShapes::prism(
        p.body,
        {{0.76f, 1.04f, 0.16f}, {0.42f, 1.1f, 0.14f}, {0.38f, 1.0f, 0.14f}, {0.72f, 0.94f, 0.16f}},
        kBlack);
    CoreShapes::prism(
        p.body,
        {{0.45f, 1.1f, 0.17f}, {0.0f, 1.28f, 0.08f}, {-0.06f, 1.22f, 0.06f}, {0.42f, 0.9f, 0.16f}},
        l.paint);
    CoreShapes::prism(p.body,
                      {{0.3f, 1.16f, 0.14f},
                       {0.05f, 1.26f, 0.085f},
                       {0.02f, 1.2f, 0.085f},
                       {0.28f, 1.06f, 0.14f}},
                      l.accent, 0.0f);
    CoreShapes::block(p.lamps, {0, 1.23f, -0.07f}, {0.12f, 0.05f, 0.03f}, kTailLamp, {-25, 0, 0});
    fender(p, {0, l.front.radius, l.wheelbase}, l.front.radius + 0.05f, 40, 115, 0.15f, l.paint);
    // Twin lamps in the nose, under-seat exhaust, clip-ons, mirrors.
    for (float s : {-1.0f, 1.0f})
        CoreShapes::block(p.lamps, {s * 0.08f, 0.92f, 1.8f}, {0.09f, 0.06f, 0.04f}, kHeadLamp,
                          {0, s * 20.0f, 0});
    CoreShapes::tube(p.body, {0.1f, 0.42f, 0.9f}, {0.14f, 0.38f, 0.5f}, 0.045f, kMetal, 6);
    // This length climbs from under the engine to the seat, so the silencer can come out beneath
    // the tail at the tip's height of 0.9.
    CoreShapes::tube(p.body, {0.14f, 0.38f, 0.5f}, {0.18f, 0.74f, 0.22f}, 0.05f, kMetal, 6);
    CoreShapes::tube(p.body, {0.18f, 0.74f, 0.22f}, l.exhaustTip, 0.08f, kDarkMetal, 8);
    handlebar(p, head + vec3(0, 0.02f, 0), l.rider.grip, kBlack);
    mirrors(p, {0.24f, 1.12f, 1.52f}, 0.34f, 0.08f);
}

// ---------------------------------------------------------------- the catalogue

WheelLook wheel(float radius, float width, int spokes, vec4 rim, bool knobs = false) {
    // Fills a wheel's look for one row of the table. Values it does not set keep the defaults of
    // WheelLook.
    WheelLook w;
    w.radius = radius;
    w.width = width;
    // Knobbly tyres get a smaller rim and so a taller sidewall: the dirt bike's 0.46 wheel has a
    // rim of about 0.285, close to the 0.28 of a 0.4 road wheel.
    w.rimRadius = radius * (knobs ? 0.62f : 0.7f);
    w.spokes = spokes;
    w.rim = rim;
    w.knobs = knobs;
    return w;
}

// The table is made on the first call and lives until the program ends, so references into it stay
// valid. The order of the rows is the bike index used everywhere in this code.
const std::array<BikeLook, CoreBikes::kCount>& looks() {
    // Sized by kCount: too many rows do not compile, but a missing one is filled with zeros and
    // leaves a null name and body function. Raising kCount therefore needs a row here and one in
    // kCockpits.
    static const std::array<BikeLook, CoreBikes::kCount> table = {{
        {"NakedBike", 1.66f, wheel(0.4f, 0.18f, 5, rgb(0.95f, 0.55f, 0.1f)),
         wheel(0.4f, 0.25f, 5, rgb(0.95f, 0.55f, 0.1f)), vec3(0.24f, 0.62f, 0.18f),
         RiderLook{vec3(0, 1.15f, 0.56f), 22.0f, vec3(0.38f, 1.24f, 1.2f), vec3(0.2f, 0.56f, 0.46f),
                   rgb(0.18f, 0.19f, 0.21f), rgb(0.14f, 0.15f, 0.2f), rgb(0.96f, 0.5f, 0.08f),
                   rgb(0.08f, 0.08f, 0.09f)},
         rgb(0.98f, 0.45f, 0.06f), rgb(0.1f, 0.1f, 0.11f), nakedBody},
        {"CruiserBike", 2.0f, wheel(0.42f, 0.15f, 12, kChrome), wheel(0.4f, 0.3f, 12, kChrome),
         vec3(0.3f, 0.45f, -0.5f),
         RiderLook{vec3(0, 0.95f, 0.6f), -4.0f, vec3(0.44f, 1.22f, 1.4f), vec3(0.3f, 0.44f, 1.3f),
                   rgb(0.32f, 0.2f, 0.12f), rgb(0.16f, 0.22f, 0.34f), rgb(0.06f, 0.06f, 0.07f),
                   rgb(0.75f, 0.75f, 0.78f)},
         rgb(0.36f, 0.03f, 0.06f), kChrome, cruiserBody},
        {"DirtBike", 1.6f, wheel(0.46f, 0.13f, 12, kMetal, true),
         wheel(0.43f, 0.2f, 12, kMetal, true), vec3(0.18f, 1.1f, -0.18f),
         RiderLook{vec3(0, 1.42f, 0.74f), 28.0f, vec3(0.42f, 1.52f, 1.26f),
                   vec3(0.2f, 0.66f, 0.72f), rgb(0.15f, 0.35f, 0.85f), rgb(0.92f, 0.92f, 0.95f),
                   rgb(0.98f, 0.85f, 0.1f), rgb(0.15f, 0.35f, 0.85f), rgb(0.95f, 0.85f, 0.1f),
                   rgb(0.9f, 0.9f, 0.92f), true},
         rgb(1.0f, 0.84f, 0.08f), rgb(0.15f, 0.35f, 0.85f), dirtBody},
        {"ChopperBike", 2.4f, wheel(0.42f, 0.11f, 12, kChrome), wheel(0.4f, 0.32f, 0, kChrome),
         vec3(0.3f, 0.62f, -0.35f),
         RiderLook{vec3(0, 0.9f, 0.56f), -14.0f, vec3(0.4f, 1.58f, 1.04f),
                   vec3(0.32f, 0.44f, 1.45f), rgb(0.07f, 0.07f, 0.08f), rgb(0.18f, 0.28f, 0.5f),
                   rgb(0.8f, 0.1f, 0.1f), rgb(0.98f, 0.6f, 0.1f)},
         rgb(0.45f, 0.12f, 0.72f), rgb(1.0f, 0.5f, 0.05f), chopperBody},
        {"TourerBike", 1.86f, wheel(0.42f, 0.2f, 7, kMetal), wheel(0.42f, 0.27f, 7, kMetal),
         vec3(0.28f, 0.46f, -0.3f),
         RiderLook{vec3(0, 1.2f, 0.64f), 10.0f, vec3(0.36f, 1.26f, 1.28f),
                   vec3(0.22f, 0.56f, 0.56f), rgb(0.36f, 0.38f, 0.42f), rgb(0.2f, 0.21f, 0.24f),
                   rgb(0.94f, 0.94f, 0.96f), rgb(0.1f, 0.3f, 0.7f)},
         rgb(0.1f, 0.26f, 0.62f), rgb(0.78f, 0.8f, 0.84f), tourerBody},
        {"SportBike", 1.76f, wheel(0.4f, 0.19f, 3, rgb(0.9f, 0.9f, 0.92f)),
         wheel(0.4f, 0.27f, 3, rgb(0.9f, 0.9f, 0.92f)), vec3(0.18f, 0.9f, -0.1f),
         RiderLook{vec3(0, 1.14f, 0.55f), 52.0f, vec3(0.3f, 1.08f, 1.34f), vec3(0.2f, 0.6f, 0.42f),
                   rgb(0.85f, 0.06f, 0.08f), rgb(0.12f, 0.12f, 0.14f), rgb(0.95f, 0.95f, 0.97f),
                   rgb(0.85f, 0.06f, 0.08f)},
         rgb(0.86f, 0.05f, 0.07f), rgb(0.96f, 0.96f, 0.97f), sportBody},
    }};
    return table;
}

// The meshes of one bike, made once per process and shared by every instance.
struct BikeMeshes {
    // Four meshes and not one, because the lamps need an unlit material and the wheels have to
    // turn by themselves. The rider is part of this one and cannot be hidden or moved alone.
    std::shared_ptr<eng::Mesh> body;
    std::shared_ptr<eng::Mesh> lamps;
    std::shared_ptr<eng::Mesh> front;
    std::shared_ptr<eng::Mesh> rear;
};

const BikeMeshes& meshesOf(int index) {
    static std::array<BikeMeshes, CoreBikes::kCount> cache;
    // The index goes straight into the array, so it must be from 0 to kCount - 1; the public
    // functions assert that before they come here.
    BikeMeshes& m = cache[static_cast<std::size_t>(index)];
    // An empty body pointer means the bike has not been made yet. The first request builds all
    // four meshes and later ones return them as they are. There is no lock, so calls must not
    // overlap on different threads.
    if (!m.body) {
        const BikeLook& l = looks()[static_cast<std::size_t>(index)];
        Parts parts;
        // The body function and rider() add to the same builders, so both have to run before
        // build() is called.
        l.body(parts, l);
        rider(parts, l.rider);
        m.body = parts.body.build(std::string(l.name) + "Body");
        m.lamps = parts.lamps.build(std::string(l.name) + "Lamps");
        m.front = CoreShapes::wheel(l.front);
        m.rear = CoreShapes::wheel(l.rear);
    }
    return m;
}

// Materials shared by all bikes.
struct BikeMaterials {
    // One paint serves all the bikes because the colours are given to the shapes in the meshes.
    // For the same reason a change to a material here shows on each bike that uses it, in the ride
    // and in the showcase.
    std::shared_ptr<eng::Material> paint = std::make_shared<eng::Material>("BikePaint");
    std::shared_ptr<eng::Material> lamp = std::make_shared<eng::Material>("BikeLamp");
    std::shared_ptr<eng::Material> tyre = std::make_shared<eng::Material>("BikeWheel");
    std::shared_ptr<eng::Material> flame = std::make_shared<eng::Material>("NitroFlame");
    std::shared_ptr<eng::Material> smoke = std::make_shared<eng::Material>("BrakeSmoke");
    std::shared_ptr<eng::Mesh> flameOuter;
    std::shared_ptr<eng::Mesh> flameInner;
    std::shared_ptr<eng::Mesh> puff;

    BikeMaterials() {
        paint->setFloat("_Specular", 0.45f);
        paint->setFloat("_Rim", 0.2f);
        lamp->unlit = true;
        tyre->setFloat("_Specular", 0.15f);
        flame->unlit = true;
        flame->transparent = true;
        // The cones bring their own orange and yellow, so the material stays white and adds only
        // an alpha of 0.85.
        flame->setColor({1.0f, 1.0f, 1.0f, 0.85f});
        smoke->transparent = true;
        smoke->setColor({0.85f, 0.85f, 0.88f, 0.45f});
        smoke->setFloat("_Rim", 0.0f);
        // Cones point along +Y: a quarter turn about X lays them along -Z, base at the origin.
        const glm::mat4 back = glm::translate(glm::mat4(1.0f), {0, 0, -0.275f}) *
                               glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), {1, 0, 0});
        eng::MeshBuilder b;
        b.add(*eng::MeshBuilder::cone(0.12f, 0.55f, 8, rgb(1.0f, 0.42f, 0.06f)), back);
        flameOuter = b.build("FlameOuter");
        // The same quarter turn for the inner cone. Its shift is half of its own height, 0.36 / 2
        // = 0.18, so both cones start at the origin and the core ends inside the outer flame, at
        // -0.36 against -0.55.
        const glm::mat4 core = glm::translate(glm::mat4(1.0f), {0, 0, -0.18f}) *
                               glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), {1, 0, 0});
        b.add(*eng::MeshBuilder::cone(0.07f, 0.36f, 8, rgb(1.0f, 0.92f, 0.55f)), core);
        flameInner = b.build("FlameInner");
        // White, so that the smoke material's grey and its alpha of 0.45 decide how the puffs
        // look.
        puff = eng::MeshBuilder::sphere(0.22f, 4, 7, rgb(1, 1, 1));
    }
};

// Made on the first call and kept for the life of the program. The reference is const, but the
// materials behind the pointers can still be changed, and that would reach all the bikes.
const BikeMaterials& materials() {
    static const BikeMaterials m;
    return m;
}

eng::GameObject& rendered(eng::FrameHost& h, std::string name, eng::GameObject* parent,
                          std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> mat) {
    // A new child with nothing but a renderer. Callers use the returned reference to place it, and
    // the mesh and material stay shared with other objects.
    auto& o = h.createObject(std::move(name), parent);
    o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// Nitrous flames at the exhaust tip: two cones flickering out of step.
eng::GameObject& nitroEffect(eng::FrameHost& h, eng::GameObject& parent, vec3 tip) {
    const BikeMaterials& mats = materials();
    auto& effect = h.createObject("Nitro Effect", &parent);
    // The cones have their base at their own origin, so putting the parent at the tip makes the
    // flames start at the mouth of the pipe and point backwards.
    effect.transform().setLocalPosition(tip);
    effect.transform().setLocalEulerAngles({15, 0, 0});
    rendered(h, "FlameOuter", &effect, mats.flameOuter, mats.flame);
    rendered(h, "FlameCore", &effect, mats.flameInner, mats.flame);
    rendered(h, "FlameTail", &effect, mats.flameOuter, mats.flame);
    auto& pulse = effect.addComponent<CoreEffectPulse>();
    // A short cycle, about seven a second, with the scale falling from 1.3 to 0.7, which gives the
    // flicker. The smoke below uses the same component with a slower cycle and growing scales.
    pulse.period = 0.14f;
    pulse.drift = {0, 0, -0.12f};
    pulse.startScale = {1.3f, 1.3f, 1.2f};
    pulse.endScale = {0.7f, 0.7f, 0.6f};
    return effect;
}

// Brake smoke rolling back from the rear tyre.
eng::GameObject& smokeTrail(eng::FrameHost& h, eng::GameObject& parent) {
    const BikeMaterials& mats = materials();
    auto& trail = h.createObject("Smoke Trail", &parent);
    // Five puffs start at one height behind the tyre and alternate in x: Puff1, Puff3 and Puff5 at
    // 0.08, Puff2 and Puff4 at -0.08, so that the trail is not a single line.
    for (int i = 0; i < 5; ++i) {
        auto& puff = rendered(h, "Puff" + std::to_string(i + 1), &trail, mats.puff, mats.smoke);
        puff.transform().setLocalPosition({(i % 2 == 0 ? 0.08f : -0.08f), 0.26f, -0.2f});
    }
    auto& pulse = trail.addComponent<CoreEffectPulse>();
    pulse.period = 0.55f;
    // Rises 0.4 while it goes back 1.6, with the puffs growing from half size to 1.8 times.
    pulse.drift = {0, 0.4f, -1.6f};
    pulse.startScale = glm::vec3(0.5f);
    pulse.endScale = glm::vec3(1.8f);
    return trail;
}

// Makes one complete bike. Below the root come backAnchor, carBody and Chassis, one inside the
// other, so that pitching about the rear tyre, leaning, and the model itself each have their own
// transform. The tree is built before the control because the control is given pointers into it.
eng::GameObject& buildBike(eng::FrameHost& h, int index) {
    const BikeLook& l = looks()[static_cast<std::size_t>(index)];
    const BikeMeshes& meshes = meshesOf(index);
    const BikeMaterials& mats = materials();

    auto& root = h.createObject(l.name);
    root.setTag("Player");
    auto& body = root.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    body.setInterpolate(true);  // drawn smoothly between physics steps, whatever the frame rate
    // Physics can move the bike along X and Z only. The visible leaning and pitching happen on
    // child objects, so the collider on the root stays level through them.
    body.setConstraints(eng::RigidbodyConstraints::FreezeRotation |
                        eng::RigidbodyConstraints::FreezePositionY);
    // The box stands a little off the ground so that it never rests on the road's own collider.
    auto& box = root.addComponent<eng::BoxCollider>();
    // From the back of the rear tyre to the front of the front one. The dirt bike's is 1.6 + 0.46
    // + 0.43 = 2.49.
    const float length = l.wheelbase + l.front.radius + l.rear.radius;
    box.setSize({1.1f, 1.7f, length});
    // The root is midway between the axles, so unequal wheels shift the middle of the box by half
    // their difference, 0.015 on the dirt bike. In height the box runs from 0.1 to 1.8.
    box.setCenter({0, 0.95f, (l.front.radius - l.rear.radius) * 0.5f});
    auto& motor = root.addComponent<eng::AudioSource>();
    motor.setClip(game::SoundController::presetClip("motor"));
    motor.setLoop(true);
    motor.setVolume(CoreRideVoice::kMotorIdleGain);
    motor.playOnAwake = true;

    auto& anchor = h.createObject("backAnchor", &root);
    // Puts the pivot on the ground under the rear axle, so that turning it lifts the front wheel
    // and leaves the rear tyre where it is. The naked bike's axles end up at z = -0.83 and 0.83
    // from the root.
    anchor.transform().setLocalPosition({0, 0, -l.wheelbase * 0.5f});
    // Leaning is kept on its own object below the anchor, so it does not mix with the anchor's
    // pitch.
    auto& lean = h.createObject("carBody", &anchor);
    auto& chassis = h.createObject("Chassis", &lean);
    chassis.addComponent<eng::MeshRenderer>(meshes.body, mats.paint);
    rendered(h, "Lamps", &chassis, meshes.lamps, mats.lamp);
    // Turned half round about Y: the control spins wheels by minus the rate about their own X,
    // which then rolls them forward.
    auto& front = rendered(h, "FrontWheel", &chassis, meshes.front, mats.tyre);
    // Wheel positions are in the model's space, with the rear axle at z = 0; the anchor's shift
    // has already centred the model on the root.
    front.transform().setLocalPosition({0, l.front.radius, l.wheelbase});
    front.transform().setLocalEulerAngles({0, 180, 0});
    auto& rear = rendered(h, "RearWheel", &chassis, meshes.rear, mats.tyre);
    rear.transform().setLocalPosition({0, l.rear.radius, 0});
    rear.transform().setLocalEulerAngles({0, 180, 0});
    // Neither effect is handed to the control here, so code that switches them has to find them
    // below Chassis. Check for such a search before renaming or moving them.
    nitroEffect(h, chassis, l.exhaustTip);
    smokeTrail(h, chassis);

    auto& control = root.addComponent<game::playerBIKEControl>();
    // Used only for a stat above 1.0; the tables' top rows.
    control.turnSpeed = 26.0f;
    control.bikeSpeedMax = 6.2f;
    control.brakeMax = 4.0f;
    control.tilt = CoreBikes::kTilt;
    // The limit of 10 and the box's half width of 0.55 keep the bike's side at 10.55, inside the
    // road's half width of 12.
    control.limits = {-kBikeLimit, kBikeLimit};
    control.carBody = &lean;
    // Front first, then rear. Both were given the half turn above, which the sign of the control's
    // spin depends on.
    control.wheelObjs = {&front, &rear};
    control.wheelSpeed = CoreBikes::kWheelSpeed;
    control.backAnchor = &anchor;
    control.Back_RotationTarget = eng::math::euler({CoreBikes::kWheeliePitch, 0, 0});
    control.explosionParticle = CoreBikes::explosionTemplate();
    control.currentGear = 1;

    // Sits on the chassis but is given the anchor, so the pitch can be applied at the rear tyre
    // and not at the model's own object.
    auto& wheelie = chassis.addComponent<CoreWheelie>();
    wheelie.anchor = &anchor;
    wheelie.bike = &control;

    // The wind and the passes sound from children: the motor is the root's own source.
    auto& voice = root.addComponent<CoreRideVoice>();
    voice.motor = &motor;
    auto& wind = h.createObject("Wind", &root).addComponent<eng::AudioSource>();
    wind.setClip(game::SoundController::presetClip("wind"));
    wind.setLoop(true);
    // Playing from the start but silent, until its volume is raised.
    wind.setVolume(0.0f);
    wind.playOnAwake = true;
    voice.wind = &wind;
    // No clip is set here and it does not start by itself, unlike the motor and the wind.
    voice.whoosh = &h.createObject("Whoosh", &root).addComponent<eng::AudioSource>();
    // It gets the anchor and not the root, so what it moves is the visible bike below the anchor,
    // apart from the body and the collider.
    root.addComponent<CoreCrashShow>().slider = &anchor;
    return root;
}

}  // namespace

// The same name is given to the root object of the bike and of its showcase model.
std::string CoreBikes::modelName(int index) {
    assert(index >= 0 && index < kCount);
    return looks()[static_cast<std::size_t>(index)].name;
}

// Nothing is built yet: the index is copied into the returned function, and each call of that
// makes a new bike in the given host. A wrong index is caught here by the assert, not later when
// the bike is made.
eng::Template CoreBikes::bikeTemplate(int index) {
    assert(index >= 0 && index < kCount);
    return [index](eng::FrameHost& h) -> eng::GameObject& { return buildBike(h, index); };
}

namespace {

// How the front of each bike looks from the saddle, in the order of the looks above.
struct CockpitShape {
    // The rubber in fact reaches 0.06 beyond this value, and begins 0.1 inside it.
    float barHalfWidth;  // grip ends, sideways from the middle
    float barRise;       // how far the grips stand above the clamp
    float barSweep;      // how far back toward the rider the grips come
    // Used as the sideways scale of a ball of radius 0.5, so 0.46 gives a tank 0.46 wide in all.
    float tankWidth;
    bool fairing;  // a nose fairing with a screen round the dash
};
// Must follow the order of looks(), as one index reads both.
constexpr std::array<CockpitShape, CoreBikes::kCount> kCockpits = {{
    {0.56f, 0.04f, 0.06f, 0.46f, false},  // naked: a flat, wide bar
    {0.62f, 0.12f, 0.2f, 0.56f, false},   // cruiser: pulled-back bars over a big tank
    {0.64f, 0.08f, 0.04f, 0.36f, false},  // dirt: a tall wide bar, a slim tank
    {0.5f, 0.32f, 0.16f, 0.4f, false},    // chopper: ape hangers
    {0.5f, 0.02f, 0.1f, 0.52f, true},     // tourer: fairing and screen
    {0.44f, -0.1f, 0.02f, 0.48f, true},   // sport: low clip-ons under a fairing
}};

// Builds the front of the bike for the first-person view. This is not the model's space: the
// origin is about where the dial sits, +Z points ahead and -Z back to the rider, so sweeping the
// bar back lowers its z.
std::shared_ptr<eng::Mesh> makeCockpit(int index) {
    const BikeLook& l = looks()[static_cast<std::size_t>(index)];
    const CockpitShape& c = kCockpits[static_cast<std::size_t>(index)];
    eng::MeshBuilder mb;
    const vec4 grip = rgb(0.06f, 0.06f, 0.07f);
    const vec4 glove = l.rider.gloves;

    // The tank, below and ahead, in the bike's paint with an accent stripe and a filler cap.
    const vec3 tank(0.0f, -0.31f, -0.32f);
    CoreShapes::ball(mb, tank, 0.5f, l.paint, {c.tankWidth, 0.3f, 0.95f}, 6, 12);
    // Lies at the tank's crown: its top is at 0.148 + 0.005 = 0.153 against 0.5 x 0.3 = 0.15, so a
    // thin edge of it stays visible.
    CoreShapes::block(mb, tank + vec3(0.0f, 0.148f, 0.0f), {0.06f, 0.01f, 0.7f}, l.accent);
    CoreShapes::tube(mb, tank + vec3(0.0f, 0.14f, -0.12f), tank + vec3(0.0f, 0.165f, -0.12f), 0.05f,
                     kChrome, 10);

    // Fork tops and the clamp in front of the tank, then the bar and its grips.
    const float barY = 0.02f;
    const float barZ = -0.3f;
    for (float s : {-1.0f, 1.0f}) {
        // The fork tops run down and forward from beside the bar, to y = -0.5. Next to them come
        // the short risers that join the bar to the clamp.
        CoreShapes::tube(mb, {s * 0.16f, barY - 0.06f, barZ + 0.12f},
                         {s * 0.19f, -0.5f, barZ + 0.5f}, 0.035f, l.accent, 8);
        CoreShapes::tube(mb, {s * 0.06f, barY, barZ}, {s * 0.07f, barY - 0.09f, barZ + 0.08f},
                         0.02f, kDarkMetal, 6);
    }
    CoreShapes::block(mb, {0.0f, barY - 0.1f, barZ + 0.1f}, {0.42f, 0.04f, 0.14f}, kDarkMetal);
    for (float s : {-1.0f, 1.0f}) {
        const vec3 clamp(s * 0.1f, barY, barZ);
        // The bend has most of the rise (0.8) but only half of the sweep, which gives the bar its
        // curve. For the cruiser the points are (0.1, 0.02, -0.3), then (0.42, 0.116, -0.4), then
        // (0.52, 0.14, -0.5). The sport's negative rise makes the same code drop below the clamp.
        const vec3 bend(s * (c.barHalfWidth - 0.2f), barY + c.barRise * 0.8f,
                        barZ - c.barSweep * 0.5f);
        const vec3 end(s * (c.barHalfWidth - 0.1f), barY + c.barRise, barZ - c.barSweep);
        CoreShapes::tube(mb, {0.0f, barY, barZ}, clamp, 0.018f, kChrome, 6);
        CoreShapes::tube(mb, clamp, bend, 0.018f, kChrome, 6);
        CoreShapes::tube(mb, bend, end, 0.018f, kChrome, 6);
        // The grip runs level and straight out from the bar's end for 0.16, and the glove sits at
        // its middle.
        const vec3 tip(s * (c.barHalfWidth + 0.06f), barY + c.barRise, barZ - c.barSweep);
        CoreShapes::tube(mb, end, tip, 0.03f, grip, 8);
        CoreShapes::ball(mb, (end + tip) * 0.5f + vec3(0.0f, 0.02f, 0.0f), 0.07f, glove,
                         {1.3f, 0.9f, 1.0f}, 4, 8);
        // A mirror on a stalk.
        const vec3 stalk = end + vec3(s * -0.04f, 0.18f, 0.06f);
        CoreShapes::tube(mb, end + vec3(s * -0.04f, 0.0f, 0.0f), stalk, 0.008f, kDarkMetal, 5);
        // The housing is 0.02 thick, so its near face is 0.01 from its middle. The glass below is
        // 0.004 thick and centred 0.012 towards the rider: it starts at that face and stands out
        // from it.
        CoreShapes::block(mb, stalk + vec3(s * 0.03f, 0.03f, 0.0f), {0.14f, 0.08f, 0.02f},
                          kDarkMetal);
        // Its glass, toward the rider, catching the sky behind.
        CoreShapes::block(mb, stalk + vec3(s * 0.03f, 0.03f, -0.012f), {0.12f, 0.06f, 0.004f},
                          rgb(0.62f, 0.7f, 0.78f));
    }

    // The dash's housing behind the dial; a fairing and a tinted screen on the bikes that
    // have them.
    CoreShapes::block(mb, {0.0f, -0.01f, 0.06f}, {0.64f, 0.23f, 0.1f}, kDarkMetal * 0.6f);
    // The bikes without a fairing keep just the housing, whose near face is at z = 0.01, leaving z
    // = 0 free for the dial.
    if (c.fairing) {
        for (float s : {-1.0f, 1.0f}) {
            CoreShapes::block(mb, {s * 0.38f, -0.07f, 0.1f}, {0.14f, 0.3f, 0.34f}, l.paint,
                              {0.0f, s * 18.0f, 0.0f});
        }
        CoreShapes::block(mb, {0.0f, -0.2f, 0.22f}, {0.8f, 0.14f, 0.3f}, l.paint);
        CoreShapes::block(mb, {0.0f, 0.17f, 0.16f}, {0.6f, 0.2f, 0.015f}, rgb(0.16f, 0.2f, 0.26f),
                          {-30.0f, 0.0f, 0.0f});
    }
    return mb.build(std::string("cockpit") + l.name);
}

}  // namespace

// The mesh is made on the first request for a bike and the same one is returned afterwards, so it
// must not be changed by a caller that wants it for itself only. As with the bikes' meshes, there
// is no lock.
std::shared_ptr<eng::Mesh> CoreBikes::cockpitMesh(int index) {
    assert(index >= 0 && index < kCount);
    static std::array<std::shared_ptr<eng::Mesh>, kCount> made;
    auto& mesh = made[static_cast<std::size_t>(index)];
    if (!mesh) mesh = makeCockpit(index);
    return mesh;
}

std::shared_ptr<eng::Material> CoreBikes::cockpitMaterial() {
    // Seen from so close, the bikes' glossy paint would shine white: a satin finish instead.
    static const auto kSatin = [] {
        auto m = std::make_shared<eng::Material>("CockpitPaint");
        m->setFloat("_Specular", 0.08f);
        m->setFloat("_Rim", 0.05f);
        return m;
    }();
    return kSatin;
}

// The model for showing only: no body, collider, sound, control or effects, and no "Player" tag,
// so a search for the player does not find it. It uses the same cached meshes and materials as the
// ridden bike.
eng::Template CoreBikes::showcaseTemplate(int index) {
    assert(index >= 0 && index < kCount);
    return [index](eng::FrameHost& h) -> eng::GameObject& {
        const BikeLook& l = looks()[static_cast<std::size_t>(index)];
        const BikeMeshes& meshes = meshesOf(index);
        const BikeMaterials& mats = materials();
        auto& root = h.createObject(l.name);
        auto& chassis = h.createObject("Chassis", &root);
        // Centres the bike between its axles, so that turning the root spins it on the spot and
        // not around its rear wheel.
        chassis.transform().setLocalPosition({0, 0, -l.wheelbase * 0.5f});
        chassis.addComponent<eng::MeshRenderer>(meshes.body, mats.paint);
        rendered(h, "Lamps", &chassis, meshes.lamps, mats.lamp);
        // Without the half turn of the ridden bike's wheels, since no control spins these.
        rendered(h, "FrontWheel", &chassis, meshes.front, mats.tyre)
            .transform()
            .setLocalPosition({0, l.front.radius, l.wheelbase});
        rendered(h, "RearWheel", &chassis, meshes.rear, mats.tyre)
            .transform()
            .setLocalPosition({0, l.rear.radius, 0});
        return root;
    };
}

eng::Template CoreBikes::explosionTemplate() {
    return [](eng::FrameHost& h) -> eng::GameObject& {
        // The ball and its material are made by the first explosion and shared by the later ones,
        // so a crash does not build a mesh each time.
        static const std::shared_ptr<eng::Mesh> fireball =
            eng::MeshBuilder::sphere(1.2f, 5, 8, rgb(1.0f, 0.55f, 0.1f));
        static const std::shared_ptr<eng::Material> glow = [] {
            auto m = std::make_shared<eng::Material>("Explosion", vec4(1.0f, 1.0f, 1.0f, 0.8f));
            m->unlit = true;
            m->transparent = true;
            return m;
        }();
        // One growing fireball that is gone when its single cycle is over.
        auto& o = h.createObject("Explosion");
        rendered(h, "Fireball", &o, fireball, glow);
        auto& pulse = o.addComponent<CoreEffectPulse>();
        pulse.period = 1.0f;
        pulse.drift = {0, 1.5f, 0};
        pulse.startScale = glm::vec3(0.3f);
        pulse.endScale = glm::vec3(2.5f);
        // Removed 0.05 before the pulse's period of 1.0 is over, so the fireball does not start
        // again at its small scale. If the period is changed, this delay has to change with it.
        h.destroy(o, 0.95);
        return o;
    };
}

}  // namespace content
