/*
 * Tracks touches in two parallel vectors, the public Touch and its private Entry, which must grow,
 * shrink and reorder together. press(), move() and release() update them during a frame;
 * beginFrame() then ages the phases and drops what has ended. A quick tap therefore reads Began,
 * then Ended, then disappears.
 */
#include "engine/input/TouchList.h"

#include <algorithm>

namespace eng {

void TouchList::beginFrame() {
    // Compacts both vectors in place, keeping order; kept never passes i, so no unread element is
    // overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        Entry& e = entries_[i];
        if (t.phase == TouchPhase::Ended && !e.down) continue;  // reported, now gone
        if (e.endPending) {
            // A tap shorter than a frame: it was reported as began, now as ended.
            t.phase = TouchPhase::Ended;
            e.endPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        t.deltaPosition = glm::vec2(0.0f);
        touches_[kept] = t;
        entries_[kept] = e;
        ++kept;
    }
    touches_.resize(kept);
    entries_.resize(kept);
}

void TouchList::press(Source source, glm::vec2 position, bool pointer) {
    if (findDown(source) >= 0) release(source, position);
    Touch t;
    // Ended touches still listed keep their ids reserved; with 0 and 2 listed, the new one gets 1.
    t.id = freeId();
    t.position = position;
    t.phase = TouchPhase::Began;
    t.pointer = pointer;
    touches_.push_back(t);
    entries_.push_back(Entry{source});
}

void TouchList::move(Source source, glm::vec2 position) {
    const int i = findDown(source);
    if (i < 0) return;
    Touch& t = touches_[i];
    // Sums all moves of the frame, so it must run before position is overwritten.
    t.deltaPosition += position - t.position;
    t.position = position;
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void TouchList::release(Source source, glm::vec2 position) {
    const int i = findDown(source);
    if (i < 0) return;
    // Counts the last stretch of movement before the phase is settled below.
    move(source, position);
    Touch& t = touches_[i];
    Entry& e = entries_[i];
    e.down = false;
    // Keep a tap visible as began this frame, so that a reader looking for new touches sees it.
    if (t.phase == TouchPhase::Began) {
        e.endPending = true;
    } else {
        t.phase = TouchPhase::Ended;
    }
}

int TouchList::findDown(Source source) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].down && entries_[i].source == source) return static_cast<int>(i);
    }
    return -1;
}

int TouchList::freeId() const {
    int id = 0;
    while (
        std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; }))
        ++id;
    return id;
}

}  // namespace eng
