#pragma once
// The game's own consent dialog: while the consent service has a question pending it covers the
// screen with the question and two buttons, "ConsentAccept" and "ConsentDecline" (also Enter or
// the gamepad's A for yes, Escape or B for no).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class DialogConsentService;
class Label;

class ConsentDialog : public Component {
  public:
    // Builds the dialog's canvas (kept across loads) for `consent` on `host`.
    static ConsentDialog& create(FrameHost& host, DialogConsentService& consent);

    DialogConsentService* consent = nullptr;

    void lateUpdate() override;

  private:
    Ref<GameObject> dialog_;   // "ConsentDialog"
    Ref<GameObject> accept_;   // "ConsentAccept"
    Ref<GameObject> decline_;  // "ConsentDecline"
    Ref<Label> question_;      // "ConsentQuestion"
};

}  // namespace eng
