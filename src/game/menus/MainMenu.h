#pragma once
// The main menu screen: its buttons hand their own object to `MenuClickGG`, which acts on the
// object's name ("Play", "Store", "RateUs", "more", "sound"). "Play" goes to the garage after an
// interstitial; "more" opens the developer page; "sound" toggles the master volume. Releasing
// the back key on the main menu quits the game.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <string_view>

namespace game {

class MainMenu : public eng::Component {
  public:
    // The sound button's captions: what the next press will do.
    static constexpr std::string_view kSoundOnText = "Sound On";
    static constexpr std::string_view kSoundOffText = "Sound Off";

    // The names scripts use.
    static void bind(eng::Binder<MainMenu>& b);

    // ---- fields ----
    eng::Ref<eng::GameObject> storeObject;    // the item shop
    eng::Ref<eng::GameObject> BIKESelection;  // the garage screen (carries an audio source)
    eng::Ref<eng::Label> sound;               // the sound button's caption

    // A menu button was pressed; `go` is the button's object.
    void MenuClickGG(eng::GameObject& go);
    // Toggles the sound between off and full volume, remembering the choice.
    void SoundToggle();
    // Opens the developer page of the game's configuration.
    void OpenDeveloperPage();

    // Forgets a back key pressed before the menu opened.
    void onEnable() override;
    // The back key.
    void update() override;

  private:
    void openGarage();
    bool backArmed_ = false;  // the back key went down while the menu was open
};

}  // namespace game
