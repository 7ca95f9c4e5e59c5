// The menus' music, listened to in the game's own sound capture: the boot is silent, the menu
// plays its music loop, and a pause in the menu's music never comes (it loops).
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// The samples of a wave capture (16-bit or float, all channels), or nothing if it is not one.
std::vector<float> samples(const std::filesystem::path& file, int& channels, int& rate) {
    const std::string bytes = readFile(file);
    std::vector<float> out;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return out;
    std::uint16_t format = 0, ch = 0;
    std::uint32_t sr = 0;
    std::memcpy(&format, bytes.data() + 20, 2);
    std::memcpy(&ch, bytes.data() + 22, 2);
    std::memcpy(&sr, bytes.data() + 24, 4);
    channels = ch;
    rate = static_cast<int>(sr);
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8);
            const char* data = bytes.data() + at + 8;
            if (format == 3) {
                out.resize(n / 4);
                std::memcpy(out.data(), data, out.size() * 4);
            } else {
                std::vector<std::int16_t> pcm(n / 2);
                std::memcpy(pcm.data(), data, pcm.size() * 2);
                for (std::int16_t v : pcm)
                    out.push_back(static_cast<float>(v) / 32768.0f);
            }
            break;
        }
        at += 8 + size;
    }
    return out;
}

// Loudness in dBFS of the capture between two times.
double rmsDb(const std::vector<float>& s, int channels, int rate, double from, double to) {
    const auto a = static_cast<std::size_t>(from * rate) * channels;
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate) * channels);
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(b - a, 1)) + 1e-12);
}

TEST(MenuMusic, TheBootIsSilentAndTheMenuPlaysItsMusicThroughout) {
    TempDir d;
    const auto wave = d.path / "menu.wav";
    auto r = runGame(
        "ads nofill\nseconds 3.5\nexpect scene == boot\nseconds 1\n"
        "expect scene == MainMenu\nseconds 12\nquit\n",
        {"--data-dir", (d.path / "data").string(), "--audio", "wave:" + wave.string()}, d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    int channels = 0, rate = 0;
    const auto s = samples(wave, channels, rate);
    ASSERT_GT(channels, 0);
    ASSERT_GT(rate, 0);
    ASSERT_GE(s.size(), static_cast<std::size_t>(16 * rate * channels));
    EXPECT_LT(rmsDb(s, channels, rate, 0.5, 2.5), -70.0) << "the boot makes no sound";
    // Every second of the menu, past the loop's end too, carries the music, loud enough to be
    // heard beside the ride's mix (about -24 dB) and clear of clipping.
    float peak = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(5 * rate) * channels; i < s.size(); ++i)
        peak = std::max(peak, std::fabs(s[i]));
    for (double t = 5.0; t < 16.0; t += 1.0)
        EXPECT_GT(rmsDb(s, channels, rate, t, t + 1.0), -30.0) << "at " << t << " s";
    EXPECT_LT(peak, 0.5f) << "the music peaks within 6 dB of full scale";
}

}  // namespace
