/*
 * Builds a hidden bar of text on a canvas of its own, shows it with a message while stamping the
 * unscaled clock, and hides it from the per-frame late update once enough time has passed since
 * that stamp.
 */
#include "engine/app/SaveNotice.h"

#include "engine/app/OverlayWidgets.h"
#include "engine/core/FrameHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace eng {

SaveNotice& SaveNotice::create(FrameHost& host) {
    host.beginBuild();
    auto& root = host.createObject("SaveNoticeCanvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 1100;  // above the house ads too: this one matters more
    canvas.referenceResolution = {1280, 720};
    root.addComponent<UiRect>();
    auto& notice = root.addComponent<SaveNotice>();
    auto& bar = overlayPanel(host, "SaveNotice", root, {0, 1}, {1, 1}, {0, 96}, {0, -48},
                             {0.55f, 0.08f, 0.06f, 0.94f});
    auto& text = overlayLabel(host, "SaveNoticeText", bar.gameObject(), {0, 0}, {1, 1}, {-40, -12},
                              {0, 0}, "", 24, {1, 1, 1, 1}, true);
    text.wrap = true;
    notice.bar_ = &bar.gameObject();
    notice.text_ = &text;
    // The bar is hidden rather than the root, which carries the notice component itself.
    bar.gameObject().setActive(false);
    host.keepAcrossLoads(root);
    host.endBuild();
    return notice;
}

void SaveNotice::show(const std::string& message) {
    if (!bar_ || !text_) return;
    text_->text = message;
    bar_->setActive(true);
    // A second call while the bar is up replaces the text and restarts the time: shown at 10 and
    // again at 15, it goes at 23.
    shownAt_ = host().clock().unscaledTime;
}

void SaveNotice::lateUpdate() {
    if (!bar_ || !bar_->activeSelf()) return;
    if (host().clock().unscaledTime - shownAt_ >= kShownSeconds) bar_->setActive(false);
}

}  // namespace eng
