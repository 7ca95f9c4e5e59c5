#include "game/cameras/BIKECamera.h"

namespace game {

int BIKECamera::camIndex = 3;

void BIKECamera::bind(eng::Binder<BIKECamera>& b) {
    b.value("camIndex", &camIndex);
}

}  // namespace game
