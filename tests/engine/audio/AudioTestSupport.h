#pragma once

// Helpers shared by the audio tests: sine clips, temp folders and frequency measurement.

#include "engine/audio/AudioClip.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace eng::test {

// A mono sine clip at 44.1 kHz.
inline AudioClipPtr makeSine(double hz, double seconds, float amplitude = 0.5f) {
    const int rate = AudioClip::kDefaultSampleRate;
    std::vector<float> s(static_cast<std::size_t>(std::llround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    }
    return std::make_shared<AudioClip>("sine", rate, 1, std::move(s));
}

// A clip of the given length whose content doesn't matter (timing tests).
inline AudioClipPtr makeClip(double seconds) {
    return makeSine(220.0, seconds);
}

// Interleaved frames averaged to one channel.
inline std::vector<float> mixToMono(const AudioClip& clip) {
    const auto s = clip.samples();
    const auto ch = static_cast<std::size_t>(clip.channels());
    std::vector<float> mono(clip.frameCount());
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < ch; ++c)
            sum += s[f * ch + c];
        mono[f] = sum / static_cast<float>(ch);
    }
    return mono;
}

// Frequency from rising zero crossings, interpolated between samples: exact for clean tones.
inline double zeroCrossingHz(std::span<const float> s, int rate) {
    double first = -1.0, last = -1.0;
    int count = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double t = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return (count - 1) * static_cast<double>(rate) / (last - first);
}

// The strongest frequency of a Hann-windowed 4096-point DFT starting at frame `start`.
inline double dominantHz(std::span<const float> s, int rate, std::size_t start) {
    constexpr std::size_t kN = 4096;
    std::vector<double> w(kN, 0.0);
    for (std::size_t i = 0; i < kN && start + i < s.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kN - 1));
        w[i] = hann * s[start + i];
    }
    double best = 0.0;
    std::size_t bestBin = 0;
    for (std::size_t k = 1; k < kN / 2; ++k) {
        double re = 0.0, im = 0.0;
        const double step = 2.0 * std::numbers::pi * static_cast<double>(k) / kN;
        for (std::size_t i = 0; i < kN; ++i) {
            re += w[i] * std::cos(step * i);
            im -= w[i] * std::sin(step * i);
        }
        const double power = re * re + im * im;
        if (power > best) {
            best = power;
            bestBin = k;
        }
    }
    return static_cast<double>(bestBin) * rate / kN;
}

inline float peakOf(std::span<const float> s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

// A fresh folder under the system temp dir, removed with everything in it on destruction.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("hw_audio_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Device tests run with OpenAL's silent "null" device unless the caller chose a driver.
inline void useNullAudioDriverByDefault() {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace eng::test
