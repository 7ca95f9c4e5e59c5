#pragma once
// A line across the top of the screen telling the player that progress is not being saved, and
// why. It lives on a canvas kept across scene loads, above every scene's UI; the app shows it
// once a run when the settings store's writes keep failing. It goes after a few seconds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {

class Label;

class SaveNotice : public Component {
  public:
    // Seconds of real time the notice stays up.
    static constexpr double kShownSeconds = 8.0;

    // Builds the notice's canvas (kept across loads, hidden) on `host`.
    static SaveNotice& create(FrameHost& host);

    // Puts `text` on screen for kShownSeconds.
    void show(const std::string& text);

    // Hides the notice when its time is up.
    void lateUpdate() override;

  private:
    Ref<GameObject> bar_;  // "SaveNotice": the bar and its text
    Ref<Label> text_;      // "SaveNoticeText"
    double shownAt_ = 0;
};

}  // namespace eng
