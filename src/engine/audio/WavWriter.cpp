/*
 * Streams float samples to disk without knowing the final length in advance. Opening writes a
 * header with zero sizes, each write appends samples and counts frames, and closing writes the
 * header again from that count. Both passes share one header routine, so the stream position
 * matters: samples must follow the first pass, and nothing may be appended after the second.
 */
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;

void putU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void putU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

WavWriter::~WavWriter() {
    if (isOpen()) close();
}

bool WavWriter::open(const std::filesystem::path& path, int sampleRate, int channels,
                     WavSampleFormat format) {
    assert(sampleRate > 0 && channels > 0);
    if (isOpen()) close();
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        logger("audio")->error("cannot create WAV file '{}'", path.string());
        // A fresh stream drops the failed state, leaving the writer as if it had never been
        // opened.
        file_ = std::ofstream();
        return false;
    }
    path_ = path;
    sampleRate_ = sampleRate;
    channels_ = channels;
    format_ = format;
    // Must be reset before the header is written, or the provisional sizes would come from the
    // previous file.
    frames_ = 0;
    writeHeader();
    return static_cast<bool>(file_);
}

// The float layout carries a 'fact' chunk as the format asks for non-PCM data; readers skip it.
void WavWriter::writeHeader() {
    const bool isFloat = format_ == WavSampleFormat::Float32;
    const std::uint16_t bytesPerSample = isFloat ? 4 : 2;
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(frames_ * static_cast<std::size_t>(channels_) * bytesPerSample);
    const std::uint32_t fmtBytes = isFloat ? 18 : 16;
    const std::uint32_t factBytes = isFloat ? 12 : 0;

    std::vector<char> h;
    putTag(h, "RIFF");
    // Counts everything after this field: 36 bytes plus the samples for int16, or 50 plus the
    // samples for float, where fmt is 2 bytes longer and fact adds 12.
    putU32(h, 4 + (8 + fmtBytes) + factBytes + 8 + dataBytes);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    putU32(h, fmtBytes);
    putU16(h, isFloat ? kFormatFloat : kFormatPcm);
    putU16(h, static_cast<std::uint16_t>(channels_));
    putU32(h, static_cast<std::uint32_t>(sampleRate_));
    putU32(h, static_cast<std::uint32_t>(sampleRate_ * channels_ * bytesPerSample));
    putU16(h, static_cast<std::uint16_t>(channels_ * bytesPerSample));
    putU16(h, static_cast<std::uint16_t>(bytesPerSample * 8));
    if (isFloat) {
        // Length of the fmt extension, here empty; these are the 2 bytes that take the chunk from
        // 16 to 18.
        putU16(h, 0);
        putTag(h, "fact");
        putU32(h, 4);
        putU32(h, static_cast<std::uint32_t>(frames_));
    }
    putTag(h, "data");
    putU32(h, dataBytes);
    // The header is 44 bytes for int16 and 58 for float whatever the frame count, so the rewrite
    // on close covers the first one exactly and leaves the samples untouched.
    file_.seekp(0);
    file_.write(h.data(), static_cast<std::streamsize>(h.size()));
}

void WavWriter::write(std::span<const float> interleaved) {
    // channels_ is 0 until the first open(), so the max keeps this check from dividing by zero.
    assert(interleaved.size() % static_cast<std::size_t>(std::max(channels_, 1)) == 0);
    if (!isOpen() || interleaved.empty()) return;
    if (format_ == WavSampleFormat::Float32) {
        // WAV is little-endian, as is every machine this game targets.
        file_.write(reinterpret_cast<const char*>(interleaved.data()),
                    static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
    } else {
        std::vector<std::int16_t> pcm(interleaved.size());
        std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float s) {
            // Clamping comes first because a louder sample would not fit 16 bits. The scale is
            // symmetric: 1.0 becomes 32767, -1.0 becomes -32767, and 0.5 rounds to 16384.
            return static_cast<std::int16_t>(std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        file_.write(reinterpret_cast<const char*>(pcm.data()),
                    static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t)));
    }
    frames_ += interleaved.size() / static_cast<std::size_t>(channels_);
}

bool WavWriter::close() {
    if (!isOpen()) return false;
    writeHeader();
    const bool ok = static_cast<bool>(file_);
    file_.close();
    if (!ok) logger("audio")->error("writing WAV file '{}' failed", path_.string());
    return ok;
}

}  // namespace eng
