// A long headless ride (an hour of game time by default): live objects and resident memory
// sampled every minute, to show that neither grows once the ride has settled. Prints one line a
// sample, then the growth from the first settled sample to the last against the budget, and
// exits with status 1 when memory grew by more than that.
//
//   ride_soak [--minutes N] [--settle N] [--budget-mb X]
//
// --minutes: game minutes to ride (default 60; CI uses 2). --settle: minutes that may still grow
// (default 2, at most minutes - 1). --budget-mb: allowed growth after settling (default 2).
#include "ride/HeadlessRide.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Resident memory of this process in bytes (0 when /proc cannot be read).
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double argValue(int argc, char** argv, const char* name, double fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atof(argv[i + 1]);
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = std::max(1, static_cast<int>(argValue(argc, argv, "--minutes", 60)));
    const int settle =
        std::clamp(static_cast<int>(argValue(argc, argv, "--settle", 2)), 0, minutes - 1);
    const double budgetMb = argValue(argc, argv, "--budget-mb", 2.0);

    bench::HeadlessRide ride(1);
    if (!ride.ok) {
        std::fprintf(stderr, "ride_soak: the ride scene did not load\n");
        return 2;
    }
    std::printf("minute objects resident_mb bike_z\n");
    double settledRss = 0, lastRss = 0;
    int settledObjects = 0, lastObjects = 0, peakObjects = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int m = 0; m <= minutes; ++m) {
        if (m > 0) ride.run(60);
        lastRss = residentBytes();
        lastObjects = ride.liveObjects();
        if (m >= settle) peakObjects = std::max(peakObjects, lastObjects);
        if (m == settle) {
            settledRss = lastRss;
            settledObjects = lastObjects;
        }
        std::printf("%6d %7d %11.2f %.0f\n", m, lastObjects, lastRss / (1024.0 * 1024.0),
                    static_cast<double>(game::playerBIKEControl::thisPosition.z));
        std::fflush(stdout);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double growthMb = (lastRss - settledRss) / (1024.0 * 1024.0);
    const bool ended = game::GamePlayController::isGameEnded;
    std::printf(
        "after minute %d: resident %+.2f MB (budget %.2f MB), objects %+d (peak %d), "
        "%.0fx real time, run %s\n",
        settle, growthMb, budgetMb, lastObjects - settledObjects, peakObjects,
        wall > 0 ? minutes * 60.0 / wall : 0.0, ended ? "ended" : "still going");
    return growthMb <= budgetMb && !ended ? 0 : 1;
}
