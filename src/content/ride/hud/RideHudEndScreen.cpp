// The end-of-run screen: the run's figures with the coins each earns, the total, the score with
// the best score and its badge, and three buttons.

#include "content/ride/hud/HudMenuNavigation.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/hud/UIControl.h"

#include <string>
#include <utility>

namespace content::ridehud {

using glm::vec4;

eng::GameObject& buildEndScreen(eng::FrameHost& host, HudBuilder& ui, eng::GameObject& root,
                                game::UIControl& hud) {
    // End-of-run screen: the run's figures with the coins each earns, the total, the score with
    // the best score and its badge, and three buttons; it counts up by itself once shown and
    // slides its buttons in afterwards.
    auto& end = ui.fill("gameEndMenu", root);
    end.addComponent<eng::Image>().color = kDim;
    auto& tally = end.addComponent<game::EndScoreDisplayer>();
    tally.autoCountDelay = 0.4f;
    tally.autoShowButtons = true;
    {
        auto& box = ui.panel("gameEndBox", end, {0.5f, 0.5f}, {640.0f, 560.0f}, {0.0f, 0.0f},
                             palette::withAlpha(palette::kRideInk, 0.95f))
                        .gameObject();
        ui.label("gameEndTitle", box, {0.5f, 1.0f}, {600.0f, 60.0f}, {0.0f, -14.0f}, "RUN OVER",
                 42.0f, kText, true);
        ui.label("gameEndCashHeader", box, {0.5f, 1.0f}, {160.0f, 30.0f}, {200.0f, -78.0f}, "COINS",
                 20.0f, kGold, true);
        // One row: caption on the left, figure in the middle, coins earned on the right.
        auto row = [&](const char* caption, const char* value, const char* cash, float y) {
            const std::string base(value);
            ui.label(base + "Caption", box, {0.5f, 1.0f}, {200.0f, 44.0f}, {-190.0f, y}, caption,
                     26.0f, kCaption, false, eng::TextAnchor::MiddleLeft);
            auto& v = ui.label(value, box, {0.5f, 1.0f}, {200.0f, 44.0f}, {10.0f, y}, "0", 30.0f,
                               kText, true);
            eng::Label* c = nullptr;
            if (cash)
                c = &ui.label(cash, box, {0.5f, 1.0f}, {160.0f, 44.0f}, {200.0f, y}, "0", 30.0f,
                              kGold, true);
            return std::pair<eng::Label*, eng::Label*>(&v, c);
        };
        auto [coins, coinCash] = row("Coins", "coinsText", "coinCashText", -110.0f);
        auto [dist, distCash] = row("Distance", "distancetext", "distanceCashText", -160.0f);
        auto [over, overCash] = row("Overtakes", "overTakesText", "overTakeCashText", -210.0f);
        ui.panel("gameEndRule", box, {0.5f, 1.0f}, {560.0f, 2.0f}, {0.0f, -260.0f}, kTrack);
        auto [total, unused] = row("Total", "totalcash", nullptr, -285.0f);
        (void)unused;
        total->color = kGold;
        total->fontSize = 38.0f;
        auto [score, unused2] = row("Score", "scoreText", nullptr, -340.0f);
        (void)unused2;
        auto [best, unused3] = row("Best", "bestScoreText", nullptr, -385.0f);
        (void)unused3;
        auto& badge = ui.panel("NewSticker", box, {0.5f, 1.0f}, {150.0f, 40.0f}, {200.0f, -385.0f},
                               {0.90f, 0.16f, 0.12f, 0.95f})
                          .gameObject();
        ui.label("NewStickerText", badge, {0.5f, 0.5f}, {150.0f, 40.0f}, {0.0f, 0.0f}, "NEW BEST!",
                 22.0f, kText, true);
        badge.setActive(false);

        auto& again = ui.button("Restart", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {-200.0f, 24.0f},
                                "Restart", 26.0f, hud);
        auto& menu = ui.button("MainMenu", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {0.0f, 24.0f},
                               "Main Menu", 26.0f, hud);
        // The third button has no network to post to: it saves a picture of the run's end.
        auto& picture = ui.element("FbButton", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {200.0f, 24.0f});
        picture.addComponent<eng::Image>().color = {0.20f, 0.36f, 0.62f, 0.95f};
        auto& pictureButton = picture.addComponent<eng::Button>();
        auto& pictureText = host.createObject("FbButtonText", &picture);
        pictureText.addComponent<eng::UiRect>().stretch();
        auto& pictureLabel = pictureText.addComponent<eng::Label>("Save Picture", 24.0f);
        pictureLabel.bold = true;
        pictureLabel.color = kText;
        eng::Ref<game::EndScoreDisplayer> tallyRef(&tally);
        pictureButton.addSceneListener([tallyRef] {
            if (auto* t = tallyRef.get()) t->saveRunPicture();
        });

        tally.coinsText = coins;
        tally.coinCashText = coinCash;
        tally.distancetext = dist;
        tally.distanceCashText = distCash;
        tally.overTakesText = over;
        tally.overTakeCashText = overCash;
        tally.totalcash = total;
        tally.scoreText = score;
        tally.bestScoreText = best;
        tally.NewSticker = &badge;
        tally.playAgainButton = &again.gameObject();
        tally.mainMenuButton = &menu.gameObject();
        tally.FbButton = &picture;
        end.addComponent<HudMenuNavigation>().first = &again;
    }
    end.setActive(false);
    return end;
}

}  // namespace content::ridehud
