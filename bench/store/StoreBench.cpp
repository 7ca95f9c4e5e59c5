// The settings store's write path on a real file (each write reaches SQLite at once), and the
// float-array codec the progress screens use for their stat triples.
#include "engine/core/Current.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ArrayPrefs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
        // When it fails, path_ stays empty, which callers must check before use.
        std::string pattern = (fs::temp_directory_path() / "hw-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void BM_StoreWriteToFile(benchmark::State& state) {
    TempDir dir;
    if (dir.path().empty()) {
        state.SkipWithError("no temp folder");
        return;
    }
    // Declared after dir, so it is destroyed first and the database is closed before its folder is
    // removed.
    eng::SettingsStore store(dir.path() / "settings.db");
    if (!store.persistent()) {
        state.SkipWithError("the store fell back to memory");
        return;
    }
    int i = 0;
    // The value goes up on each pass, so no write repeats the number already stored.
    for (auto _ : state)
        store.setInt("totalCoins", ++i);
    benchmark::DoNotOptimize(store.getInt("totalCoins"));
}
// Real time counts the waiting on the disk, which CPU time would miss. "max" receives one figure
// per repetition, so it shows the slowest of the five repetitions' averages, not the slowest
// single write.
BENCHMARK(BM_StoreWriteToFile)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        double m = 0;
        for (double x : v)
            m = x > m ? x : m;
        return m;
    });

void BM_FloatTripleRoundTrip(benchmark::State& state) {
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    // ArrayPrefs takes no store argument and works on the current one, so this must precede the
    // loop.
    eng::setCurrent(&store);
    const std::vector<float> triple = {0.3f, 0.45f, 0.7f};
    for (auto _ : state) {
        game::ArrayPrefs::SetFloatArray("bikeStats0", triple);
        auto back = game::ArrayPrefs::GetFloatArray("bikeStats0");
        benchmark::DoNotOptimize(back.data());
    }
    // Cleared before store goes out of scope, or the current pointer would dangle.
    eng::setCurrent<eng::SettingsStore>(nullptr);
}
BENCHMARK(BM_FloatTripleRoundTrip)->Unit(benchmark::kNanosecond);

// The text form alone: three elements written and parsed back, no store.
void BM_FloatTripleTextCodec(benchmark::State& state) {
    const float triple[] = {0.3f, 0.45f, 0.7f};
    for (auto _ : state) {
        std::string text;
        for (float f : triple) {
            if (!text.empty()) text += game::ArrayPrefs::kSeparator;
            text += game::ArrayPrefs::floatText(f, '.');
        }
        float sum = 0;
        std::string_view rest = text;
        while (true) {
            const auto cut = rest.find(game::ArrayPrefs::kSeparator);
            sum += game::ArrayPrefs::parseFloat(rest.substr(0, cut), '.').value_or(0.0f);
            // On the last element cut is npos and substr has taken the whole rest. Leaving here
            // matters: npos + 1 wraps to 0, so remove_prefix would drop nothing and the loop would
            // never end. Three elements take three passes, summing to about 1.45.
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloatTripleTextCodec)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
