// The main menu's extras: the view-mode switch (screen or headset), the gamepad label, and the
// leaderboard button with its top-scores panel.

#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/menus/LeaderBoardCounter.h"
#include "game/vr/GamepadConnectivity.h"
#include "game/vr/vrToggle.h"

#include <string>
#include <vector>

namespace content::menu {

namespace {

// Rows the top-scores panel lists.
constexpr int kTopRows = 8;
// How often the open panel reads the leaderboard again, real seconds (a report answers late).
constexpr double kRefreshSeconds = 0.25;

// The top-scores panel: the leaderboard's best rows, read while the panel is open.
class TopScoresView : public eng::Component {
  public:
    // Row labels from top to bottom. Both lists must have the same length, because refresh walks
    // names and uses the same index in scores.
    std::vector<eng::Ref<eng::Label>> names;
    std::vector<eng::Ref<eng::Label>> scores;
    eng::Ref<eng::Label> status;

    // Reads the board at once, so the panel does not open on rows from its last showing, and then
    // starts the wait for the next read.
    void onEnable() override {
        refresh();
        nextRefresh_ = host().clock().unscaledTime + kRefreshSeconds;
    }
    void update() override {
        // Unscaled time keeps the refresh running even when the game's time scale is 0.
        const double now = host().clock().unscaledTime;
        if (now < nextRefresh_) return;
        // Counts on from now rather than from the missed due time, so a long frame causes one read
        // and not a burst: due at 10.25 but reached at 11.00, the next read is at 11.25.
        nextRefresh_ = now + kRefreshSeconds;
        refresh();
    }

    // Rewrites all labels from a fresh copy of the leaderboard. Without a Services object the
    // defaults stand: no rows, not signed in, and a status line that says so.
    void refresh() {
        std::vector<eng::LeaderboardEntry> rows;
        bool signedIn = false;
        std::string player;
        if (auto* services = eng::current<eng::Services>()) {
            auto& games = services->games();
            rows = games.leaderboard(game::LeaderBoardCounter::leaderboardId());
            signedIn = games.signedIn();
            player = games.profile().name;
        }
        // Labels past the end of the board are blanked, so old text cannot linger. With 3 entries,
        // indexes 0 to 2 show ranks 1 to 3 and the rest are emptied; entries beyond the last label
        // are not shown.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool has = i < rows.size();
            if (auto* n = names[i].get())
                n->text = has ? std::to_string(i + 1) + ".  " + rows[i].player : std::string();
            if (auto* s = scores[i].get()) s->text = has ? std::to_string(rows[i].score) : "";
        }
        if (auto* s = status.get()) {
            // Sign-in is tested first, so a signed-out player sees that message even when the
            // board is empty as well.
            if (!signedIn)
                s->text = "Not signed in to the game services";
            else if (rows.empty())
                s->text = "No scores yet: ride and set a best score";
            else
                s->text = "Signed in as " + player;
        }
    }

  private:
    // Unscaled clock time, in seconds, before which update does nothing.
    double nextRefresh_ = 0;
};

// Builds one labelled switch: a box with a check mark, a caption beside it, and the Toggle itself
// on the row object that holds both. Its on or off state is left to the caller.
eng::Toggle& toggle(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                    glm::vec2 position, const char* caption) {
    auto& o = element(host, name, parent, {0.0f, 0.0f}, {130, 48}, position);
    auto& box = panel(host, "Box", o, {0.0f, 0.5f}, {36, 36}, {22, 0}, kGrey);
    auto& t = o.addComponent<eng::Toggle>();
    t.targetGraphic = box.getComponent<eng::Image>();
    // The chosen mode's toggle is locked, not greyed out: it reads as the selected one.
    t.colors.disabled = t.colors.normal;
    auto& check = panel(host, "Check", box, {0.5f, 0.5f}, {22, 22}, {0, 0}, kYellow);
    check.getComponent<eng::Image>()->raycastTarget = false;
    t.graphic = check.getComponent<eng::Image>();
    auto& l = label(host, "Caption", o, {0.0f, 0.5f}, {90, 40}, {88, 0}, caption, 22);
    l.alignment = eng::TextAnchor::MiddleLeft;
    // The whole row takes the click, not only the box: an invisible hit area under the box and
    // the caption.
    auto& row = o.addComponent<eng::Image>();
    row.color = {0, 0, 0, 0};
    row.catchesWhenClear = true;
    return t;
}

// Builds the two mode toggles and hands both to a vrToggle on the same panel. No click handler is
// attached here, so what a change of mode does is up to that component.
void buildViewMode(MenuSceneContext& ctx, eng::GameObject& menu) {
    auto& host = ctx.host;
    auto& box = panel(host, "ViewModePanel", menu, {0.0f, 1.0f}, {300, 110}, {170, -70});
    label(host, "ViewModeCaption", box, {0.5f, 1.0f}, {280, 34}, {0, -20}, "VIEW MODE", 22,
          kYellow);
    auto& simple = toggle(host, "simpleToggleButton", box, {80, 36}, "SCREEN");
    auto& headset = toggle(host, "vrTogglebtn", box, {215, 36}, "HEADSET");
    auto& vr = box.addComponent<game::vrToggle>();
    vr.vrTogglebtn = &headset;
    vr.simpleToggleButton = &simple;
}

// The GamepadConnectivity component sits on the label's own object, so it goes active and inactive
// together with the text it is given.
void buildGamepadLabel(MenuSceneContext& ctx, eng::GameObject& menu) {
    auto& host = ctx.host;
    auto& text = label(host, "gamepadStatusText", menu, {1.0f, 0.0f}, {320, 34}, {-170, 124},
                       "Looking for a gamepad...", 20, kWhite, false);
    text.alignment = eng::TextAnchor::MiddleRight;
    auto& status = text.gameObject().addComponent<game::GamepadConnectivity>();
    status.gamepadStatusText = &text;
}

void buildLeaderboard(MenuSceneContext& ctx, eng::GameObject& menu) {
    auto& host = ctx.host;
    // The counter lives on its own object under the canvas, not inside the panel, so hiding the
    // panel does not deactivate it.
    auto& counter =
        host.createObject("LeaderBoard", ctx.canvas).addComponent<game::LeaderBoardCounter>();

    // The top-scores panel over the whole menu.
    auto& view = fullScreen(host, "LeaderboardPanel", *ctx.canvas);
    view.addComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.7f};  // catches stray clicks
    auto& card = panel(host, "LeaderboardCard", view, {0.5f, 0.5f}, {640, 560}, {0, 0},
                       {0.13f, 0.15f, 0.20f, 1.0f});
    label(host, "LeaderboardTitle", card, {0.5f, 1.0f}, {600, 60}, {0, -40}, "TOP SCORES", 44,
          kYellow);
    auto& scoresView = view.addComponent<TopScoresView>();
    for (int i = 0; i < kTopRows; ++i) {
        // The first row sits at -100 and the eighth at -394, measured from the card's top; a step
        // of 42 leaves 2 between labels 40 high.
        const float y = -100.0f - 42.0f * static_cast<float>(i);
        auto& n =
            label(host, "RowName", card, {0.5f, 1.0f}, {380, 40}, {-90, y}, "", 26, kWhite, false);
        n.alignment = eng::TextAnchor::MiddleLeft;
        auto& s = label(host, "RowScore", card, {0.5f, 1.0f}, {160, 40}, {200, y}, "", 26, kWhite);
        s.alignment = eng::TextAnchor::MiddleRight;
        // Name and score are added in the same pass, which keeps their indexes matched for
        // refresh.
        scoresView.names.emplace_back(&n);
        scoresView.scores.emplace_back(&s);
    }
    auto& status = label(host, "LeaderboardStatus", card, {0.5f, 0.0f}, {600, 34}, {0, 110}, "", 20,
                         kWhite, false);
    scoresView.status = &status;
    auto& close =
        button(host, "CloseLeaderboard", card, {0.5f, 0.0f}, {240, 64}, {0, 52}, "BACK", kGrey, 30);
    eng::Ref<eng::GameObject> viewRef(&view);
    // Tells the local game services that the leaderboard is closed before hiding the panel. If
    // there are no such services the call is skipped, and the panel still closes.
    close.addSceneListener([viewRef] {
        if (auto* services = eng::current<eng::Services>()) {
            if (auto* local = services->localGames()) local->closeLeaderboard();
        }
        if (auto* v = viewRef.get()) v->setActive(false);
    });
    // Hidden until the button is pressed; each activation runs the view's onEnable and so reads
    // the board again.
    view.setActive(false);

    // The button: reports the best score, then opens the view and the panel.
    auto& open = button(host, "LeaderboardButton", menu, {1.0f, 0.0f}, {260, 64}, {-170, 60},
                        "LEADERBOARD", kGrey, 28);
    eng::Ref<game::LeaderBoardCounter> counterRef(&counter);
    // The score is submitted before the panel goes active, so the read in onEnable comes after the
    // report. A report that is answered later is picked up by the timed refresh.
    open.addSceneListener([counterRef, viewRef] {
        if (auto* c = counterRef.get()) {
            c->SubmitleaderBoardScore();
            c->ShowLeaderBoard();
        }
        if (auto* v = viewRef.get()) v->setActive(true);
    });
}

}  // namespace

// Registers the component classes even when there is no canvas to build on. It has to run after
// the main menu is built, since ctx.mainMenu is read here; while that is null, the widgets go
// straight onto the canvas.
void buildMenuExtras(MenuSceneContext& ctx) {
    eng::registerClass<game::vrToggle>();
    eng::registerClass<game::GamepadConnectivity>();
    eng::registerClass<game::LeaderBoardCounter>();
    if (!ctx.canvas) return;
    eng::GameObject& menu = ctx.mainMenu ? *ctx.mainMenu : *ctx.canvas;
    buildViewMode(ctx, menu);
    buildGamepadLabel(ctx, menu);
    buildLeaderboard(ctx, menu);
}

}  // namespace content::menu
