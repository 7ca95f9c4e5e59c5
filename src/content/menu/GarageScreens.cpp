#include "content/menu/MenuSceneContext.h"

namespace content::menu {

// Not built yet.
void buildGarageScreens(MenuSceneContext& /*ctx*/) {}

}  // namespace content::menu
