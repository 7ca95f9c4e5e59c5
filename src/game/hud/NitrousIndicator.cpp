#include "game/hud/NitrousIndicator.h"

namespace game {

eng::Ref<NitrousIndicator> NitrousIndicator::Static;

void NitrousIndicator::bind(eng::Binder<NitrousIndicator>& b) {
    b.instance("Static", &Static);
    b.value("isNitrousOn", &NitrousIndicator::isNitrousOn);
}

void NitrousIndicator::onEnable() {
    Static.reset(this);
}

}  // namespace game
