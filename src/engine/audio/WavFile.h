#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"

#include <filesystem>
#include <optional>

namespace eng {

// Writes a clip to a WAV file; false (and a log line) when the file can't be written.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path,
              WavSampleFormat format = WavSampleFormat::Int16);

// Reads a mono or stereo WAV file (16-bit PCM or 32-bit float); nullopt when it can't be used.
std::optional<AudioClip> readWav(const std::filesystem::path& path);

}  // namespace eng
