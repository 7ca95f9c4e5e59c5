#include "content/menu/MenuSceneContext.h"

namespace content::menu {

// Not built yet.
void buildMenuExtras(MenuSceneContext& /*ctx*/) {}

}  // namespace content::menu
