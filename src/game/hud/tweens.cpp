/*
 * Plays one movement per activation through the tweener and undoes it on deactivation. onEnable()
 * records the resting position, then starts the tween, whose end calls tweenComplete(), which may
 * schedule lateDisable(). onDisable() stops whatever is still pending and restores the resting
 * position, so the next activation does not record a half-finished place.
 */
#include "game/hud/tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiRect.h"

namespace game {

void tweens::bind(eng::Binder<tweens>& b) {
    // These two names must match the strings given to onComplete and schedule().
    b.method("tweenComplete", &tweens::tweenComplete);
    b.method("lateDisable", &tweens::lateDisable);
    b.value("canDisableOnComplete", &tweens::canDisableOnComplete);
}

glm::vec3 tweens::localPos() const {
    if (auto* r = getComponent<eng::UiRect>()) return {r->anchoredPosition, 0.0f};
    return transform().localPosition();
}

void tweens::setLocalPos(glm::vec3 p) {
    if (auto* r = getComponent<eng::UiRect>()) {
        r->anchoredPosition = {p.x, p.y};
    } else {
        transform().setLocalPosition(p);
    }
}

void tweens::onEnable() {
    startPos = localPos();
    auto* tweener = eng::Tweener::current();
    if (!tweener) {
        eng::logger("hud")->warn("'{}': no tweener, no slide-in", gameObject().name());
        return;
    }
    glm::vec3 jump{0.0f};
    glm::vec3 target = startPos;
    switch (buttonTween) {
        case Tweenbuttons::inGameEndScroller:
            // No jump here: the object travels from its resting place to the origin, and returns
            // to startPos only when disabled.
            target = glm::vec3(0.0f);
            break;
        case Tweenbuttons::slideToLeftSide:
            jump = {-20.0f, 0.0f, 0.0f};
            break;
        case Tweenbuttons::slideToRightSide:
            jump = {20.0f, 0.0f, 0.0f};
            break;
        case Tweenbuttons::bringToTop:
            jump = {0.0f, 40.0f, 0.0f};
            break;
        case Tweenbuttons::bringToDown:
            jump = {0.0f, -40.0f, 0.0f};
            break;
        default:
            // An unlisted movement starts no tween, so no completion and no timed switch-off
            // follow.
            return;
    }
    eng::TweenOptions options{.duration = kMoveSeconds,
                              .ease = eng::Ease::InOutBack,
                              .onComplete = "tweenComplete",
                              .onCompleteTarget = this};
    if (useRealTime) options.useRealTime = true;
    if (getComponent<eng::UiRect>()) {
        // A UI element is placed by its layout rectangle, so that is what slides (UI elements
        // do not turn: their own axes are the canvas's).
        const glm::vec3 from = startPos + jump;
        // Placed at the start at once, so the element is not left at rest until the first update.
        // With a resting x of 100, slideToLeftSide starts at 80 and stands at 90 when t is 0.5.
        setLocalPos(from);
        eng::Ref<tweens> self(this);
        options.updated = [self, from, target](float t) {
            // The Ref is checked on each call because the component may be gone while the tween
            // still runs.
            if (auto* me = self.get()) me->setLocalPos(from + (target - from) * t);
        };
        tween_ = tweener->valueTo(gameObject(), 0.0f, 1.0f, options);
        return;
    }
    transform().translate(jump, eng::Space::Self);
    tween_ = tweener->moveTo(gameObject(), target, options, eng::Space::Self);
}

void tweens::onDisable() {
    if (auto* tweener = eng::Tweener::current(); tweener && tween_) tweener->stop(tween_);
    tween_ = 0;
    cancelScheduled("lateDisable");
    setLocalPos(startPos);
}

void tweens::tweenComplete() {
    // Zero means no running tween, so a later onDisable() does not stop a finished one.
    tween_ = 0;
    if (canDisableOnComplete) schedule("lateDisable", kDisableDelay);
}

void tweens::lateDisable() {
    setLocalPos(startPos);
    gameObject().setActive(false);
}

}  // namespace game
