#pragma once
// Chooses the environment of this ride when the scene starts: a draw picks one of the roadside
// sets, its sky backdrop and its sky. A draw never equals the previous scene start's draw unless
// its second draw does; several draws map to the same environment.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class GenerateRM : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<GenerateRM>& b);

    // Fills the draw table.
    GenerateRM();
    // Draws and switches the environment on.
    void start() override;

    std::vector<eng::Ref<eng::GameObject>> RMS;          // roadside sets, inactive until chosen
    std::vector<eng::Ref<eng::GameObject>> skyboxPlane;  // sky backdrops, one per set
    std::vector<std::shared_ptr<eng::Material>> skies;   // sky materials, one per set
    std::array<std::int32_t, 25> randArray{};            // draw → environment number
    std::int32_t index = 0;                              // this scene start's draw
    static std::int32_t currentRM;                       // the environment in force
    static std::int32_t lastRandom;                      // the previous draw; kept across loads
    std::int32_t RandomRange = 0;                        // not consulted
    eng::Ref<eng::GameObject> pl;                        // not consulted

    // For tools and screenshots: when 0 or more, the next scene start shows this environment
    // instead of drawing one (the draw bookkeeping is left alone). -1 draws as usual.
    static std::int32_t forcedVariant;

  private:
    void apply(int v);
};

}  // namespace game
