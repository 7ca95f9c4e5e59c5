/*
 * Builds a full-screen question with two buttons and keeps it in step with the consent service it
 * is given. The whole tree is made once and hidden; after that, each late update passes a yes or
 * no from a click, key or gamepad button to the service, then asks it for the pending question and
 * shows or hides the panel to match. The service therefore decides when the dialog is open, and
 * the dialog holds no state of its own about the answer. The service is held by plain pointer, so
 * it must outlive the dialog or the pointer must be cleared.
 */
#include "engine/app/ConsentDialog.h"

#include "engine/app/OverlayWidgets.h"
#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/services/DialogConsentService.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
constexpr glm::vec4 kShade{0.02f, 0.03f, 0.05f, 0.85f};
constexpr glm::vec4 kCard{0.95f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kInk{0.10f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kYes{0.16f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kNo{0.78f, 0.80f, 0.84f, 1.0f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
}  // namespace

ConsentDialog& ConsentDialog::create(FrameHost& host, DialogConsentService& service) {
    host.beginBuild();
    auto& root = host.createObject("ConsentCanvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 1100;  // above the ads too: nothing else may be touched meanwhile
    root.addComponent<UiRect>();
    auto& dialog = root.addComponent<ConsentDialog>();
    dialog.consent = &service;

    // The shade is anchored to the whole canvas and everything else sits beneath it, so switching
    // this one object shows or hides the entire dialog.
    auto& shade = overlayPanel(host, "ConsentDialog", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kShade);
    auto& card = overlayPanel(host, "ConsentCard", shade.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {720, 360}, {0, 0}, kCard);
    GameObject& c = card.gameObject();
    overlayLabel(host, "ConsentTitle", c, {0, 0.75f}, {1, 1}, {-48, 0}, {0, -8}, "Your privacy", 40,
                 kInk, true);
    auto& question = overlayLabel(host, "ConsentQuestion", c, {0, 0.36f}, {1, 0.75f}, {-64, 0},
                                  {0, 0}, DialogConsentService::kQuestion, 26, kInk);
    question.wrap = true;
    // The buttons are 300 wide and their positions 330 apart, from -165 to 165, which leaves a gap
    // of 30 between them.
    auto& yes =
        overlayPanel(host, "ConsentAccept", c, {0.5f, 0}, {0.5f, 0}, {300, 72}, {-165, 70}, kYes);
    overlayLabel(host, "ConsentAcceptText", yes.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0},
                 "Yes, personalise", 26, kWhite, true);
    auto& no =
        overlayPanel(host, "ConsentDecline", c, {0.5f, 0}, {0.5f, 0}, {300, 72}, {165, 70}, kNo);
    overlayLabel(host, "ConsentDeclineText", no.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0},
                 "No, thanks", 26, kInk, true);

    dialog.dialog_ = &shade.gameObject();
    dialog.accept_ = &yes.gameObject();
    dialog.decline_ = &no.gameObject();
    dialog.question_ = &question;
    // Only the shade is hidden. The root carries this component and stays active, so lateUpdate
    // keeps running and can open the dialog.
    shade.gameObject().setActive(false);
    host.keepAcrossLoads(root);
    host.endBuild();
    return dialog;
}

void ConsentDialog::lateUpdate() {
    if (!consent || !dialog_) return;
    // Answers are taken only if the dialog was already open from an earlier update, so a press in
    // the frame that opens it does not answer a question the player has not seen.
    if (dialog_->activeInHierarchy()) {
        auto* input = current<ControlInput>();
        bool yes = overlayClicked(*accept_) ||
                   (input && (input->keyDown(Key::Return) || input->gamepadButtonDown(0)));
        bool no = overlayClicked(*decline_) ||
                  (input && (input->keyDown(Key::Escape) || input->gamepadButtonDown(1)));
        // If both answers arrive in the same frame, yes is sent.
        if (yes || no) consent->answer(yes);
    }
    // Asked again after the answer, so the dialog closes, or shows a following question, in the
    // same update.
    auto question = consent->pendingQuestion();
    dialog_->setActive(question.has_value());
    if (question) question_->text = *question;
}

}  // namespace eng
