#include "engine/services/RouteReachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace eng {

namespace {
constexpr unsigned kRouteUp = 0x1;  // RTF_UP
}

RouteReachability::RouteReachability(bool forcedOffline, std::filesystem::path routeTable)
    : forcedOffline_(forcedOffline), routeTable_(std::move(routeTable)) {}

bool RouteReachability::online() const {
    if (forcedOffline_) return false;
    std::ifstream in(routeTable_);
    if (!in) return false;  // no table to read: nothing says we are online
    std::stringstream text;
    text << in.rdbuf();
    return hasDefaultRoute(text.str());
}

bool RouteReachability::hasDefaultRoute(std::string_view table) {
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is the
    // header. A default route has destination and mask 0.
    std::istringstream lines{std::string(table)};
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >>
              mask))
            continue;
        unsigned flagBits = 0;
        try {
            flagBits = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        } catch (const std::exception&) {
            continue;
        }
        if (iface == "lo") continue;
        if (destination == "00000000" && mask == "00000000" && (flagBits & kRouteUp)) return true;
    }
    return false;
}

}  // namespace eng
