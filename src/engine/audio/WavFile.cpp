/*
 * Turns clips into WAV files and back. Writing hands the whole clip to a WavWriter. Reading loads
 * the entire file into memory, walks its chunks until the sample data turns up, then decodes by
 * format tag and bit depth into a clip named after the file's stem. Input it can't use ends in one
 * helper that logs the reason and returns nullopt, so callers need only test the result.
 */
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t getU16(const unsigned char* p) {
    // Low byte first: 0x44 0xAC gives 0xAC44, which is 44100.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t getU32(const unsigned char* p) {
    // Each byte is widened before shifting, because a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<AudioClip> fail(const std::filesystem::path& path, const char* why) {
    logger("audio")->warn("cannot read WAV file '{}': {}", path.string(), why);
    return std::nullopt;
}

}  // namespace

bool writeWav(const AudioClip& clip, const std::filesystem::path& path, WavSampleFormat format) {
    WavWriter writer;
    if (!writer.open(path, clip.sampleRate(), clip.channels(), format)) return false;
    // write() reports nothing itself; a stream failure it hits stays set on the stream and comes
    // back through close().
    writer.write(clip.samples());
    return writer.close();
}

std::optional<AudioClip> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path, "cannot open");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail(path, "not a RIFF/WAVE file");
    }

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::size_t size = getU32(chunk + 4);
        const std::size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) return fail(path, "bad fmt chunk");
            format = getU16(chunk + 8);
            channels = getU16(chunk + 10);
            rate = getU32(chunk + 12);
            bits = getU16(chunk + 22);
            // The extensible layout keeps the real format tag in the first two bytes of its
            // subformat field, 24 bytes into the chunk body.
            if (format == kFormatExtensible && size >= 40) format = getU16(chunk + 8 + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // Writers that crash before patching leave a too-large size: take what is there.
            dataSize = std::min(size, avail);
            break;
        }
        // Chunks are padded to an even length that the size field leaves out: a size of 5 advances
        // 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    // The walk stops at the data chunk, so a fmt chunk placed after it counts as absent.
    if (format == 0) return fail(path, "no fmt chunk");
    if (data == nullptr) return fail(path, "no data chunk");
    if (channels != 1 && channels != 2) return fail(path, "only mono and stereo are supported");
    if (rate == 0 || rate > 384000) return fail(path, "bad sample rate");

    const std::size_t bytesPerFrame = channels * (bits / 8u);
    if (format == kFormatPcm && bits == 16) {
        // Dividing first drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames, so 4
        // samples. The bit depth check above also keeps the divisor from being zero.
        const std::size_t count = dataSize / bytesPerFrame * channels;
        std::vector<std::int16_t> pcm(count);
        for (std::size_t i = 0; i < count; ++i) {
            pcm[i] = static_cast<std::int16_t>(getU16(data + 2 * i));
        }
        return AudioClip::fromInt16(path.stem().string(), static_cast<int>(rate), channels, pcm);
    }
    if (format == kFormatFloat && bits == 32) {
        const std::size_t count = dataSize / bytesPerFrame * channels;
        std::vector<float> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t raw = getU32(data + 4 * i);
            std::memcpy(&samples[i], &raw, sizeof(float));
            if (!std::isfinite(samples[i]))
                samples[i] = 0.0f;  // a broken file must not poison the mix
        }
        return AudioClip(path.stem().string(), static_cast<int>(rate), channels,
                         std::move(samples));
    }
    return fail(path, "only 16-bit PCM and 32-bit float are supported");
}

}  // namespace eng
