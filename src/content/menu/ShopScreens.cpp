#include "content/menu/MenuSceneContext.h"

namespace content::menu {

// Not built yet.
void buildShopScreens(MenuSceneContext& /*ctx*/) {}

}  // namespace content::menu
