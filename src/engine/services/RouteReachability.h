#pragma once
// Reachability from the operating system: online while the kernel's routing table has a default
// route that is up (Linux's /proc/net/route), unless the player asked to play offline.

#include "engine/services/Reachability.h"

#include <filesystem>
#include <string_view>

namespace eng {

class RouteReachability : public Reachability {
  public:
    // Reads `routeTable` on each question; `forcedOffline` answers offline whatever it says.
    explicit RouteReachability(bool forcedOffline = false,
                               std::filesystem::path routeTable = "/proc/net/route");

    // True when a default route is up and offline play was not asked for.
    bool online() const override;

    // Whether the text of a route table holds a default route that is up.
    static bool hasDefaultRoute(std::string_view table);

  private:
    bool forcedOffline_;
    std::filesystem::path routeTable_;
};

}  // namespace eng
