#include "content/ride/headset/HeadsetRunOverScore.h"

#include "game/ride/GamePlayController.h"

#include <string>

namespace content {

void HeadsetRunOverScore::onEnable() {
    // The run director stops its figures when the run ends, so this is the score it ended on.
    if (auto* label = score.get()) label->text = std::to_string(game::GamePlayController::score);
}

}  // namespace content
