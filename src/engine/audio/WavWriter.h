#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace eng {

// How samples are stored in a WAV file.
enum class WavSampleFormat {
    Int16,    // 16-bit PCM: small, plays everywhere
    Float32,  // 32-bit IEEE float: exact copy of the mix
};

// Streams interleaved float frames into a WAV file; the header's sizes are patched on close.
class WavWriter {
  public:
    // A writer with no file open.
    WavWriter() = default;
    // Closes the file if still open.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (truncates) the file and writes a provisional header; false when it can't be made.
    bool open(const std::filesystem::path& path, int sampleRate, int channels,
              WavSampleFormat format);
    // True between a successful open() and close().
    bool isOpen() const { return file_.is_open(); }
    // Appends interleaved samples (a whole number of frames); float values are clamped for int16.
    void write(std::span<const float> interleaved);
    // Fixes the header sizes and closes; false when a write failed along the way.
    bool close();
    // Frames appended since open().
    std::size_t framesWritten() const { return frames_; }

  private:
    void writeHeader();

    std::ofstream file_;
    std::filesystem::path path_;
    int sampleRate_ = 0;
    int channels_ = 0;
    WavSampleFormat format_ = WavSampleFormat::Int16;
    std::size_t frames_ = 0;
};

}  // namespace eng
