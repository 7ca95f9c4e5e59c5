#include "game/cameras/CameraModes.h"

namespace game {

bool CameraModes::fpsmode = true;

void CameraModes::bind(eng::Binder<CameraModes>& b) {
    b.value("fpsmode", &fpsmode);
}

}  // namespace game
