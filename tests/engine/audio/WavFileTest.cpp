/*
 * Writes clips and hand-made byte strings to a temporary directory and reads them back, checking
 * both the samples and how failures are reported. Good files go through writeWav and readWav and
 * are compared field by field. Damaged ones are built from raw bytes, by WavWriter, or by cutting
 * a good file short. Reading reports failure as an empty optional, writing as false.
 */
#include "AudioTestSupport.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace eng {
namespace {

class WavFile : public ::testing::Test {
  protected:
    void writeBytes(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before a test reads them.
        std::ofstream(dir_.file(name), std::ios::binary) << bytes;
    }
    test::TempDir dir_;
};

// Tolerance is the largest error allowed per sample: one 16-bit step for Int16, and zero for
// Float32, which must come back exactly.
struct RoundTrip {
    WavSampleFormat format;
    int channels;
    int rate;
    float tolerance;
};

TEST_F(WavFile, WrittenClipsReadBackTheSame) {
    for (const RoundTrip c : {RoundTrip{WavSampleFormat::Int16, 1, 44100, 1.0f / 32767.0f},
                              RoundTrip{WavSampleFormat::Int16, 2, 22050, 1.0f / 32767.0f},
                              RoundTrip{WavSampleFormat::Float32, 1, 48000, 0.0f},
                              RoundTrip{WavSampleFormat::Float32, 2, 44100, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        std::vector<float> samples(301 * static_cast<std::size_t>(c.channels));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = std::sin(0.37f * static_cast<float>(i)) * 0.9f;
        }
        // Full-scale values at both ends would show up wrapping or clipping in the 16-bit
        // conversion.
        samples[0] = 1.0f;
        samples[1] = -1.0f;
        const AudioClip clip("x", c.rate, c.channels, samples);
        const auto path = dir_.file("round.wav");
        ASSERT_TRUE(writeWav(clip, path, c.format));

        const auto back = readWav(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->sampleRate(), c.rate);
        EXPECT_EQ(back->channels(), c.channels);
        ASSERT_EQ(back->frameCount(), clip.frameCount());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            ASSERT_NEAR(back->samples()[i], samples[i], c.tolerance) << "sample " << i;
        }
    }
}

TEST_F(WavFile, HeaderSizesMatchTheDataWritten) {
    const auto path = dir_.file("sizes.wav");
    ASSERT_TRUE(writeWav(*test::makeSine(440.0, 0.01), path));  // 441 frames
    // A 44-byte header and two bytes for each mono sample make 926 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 441u * 2u);
}

TEST_F(WavFile, BrokenOrUnsupportedFilesAreRejected) {
    writeBytes("empty.wav", "");
    writeBytes("text.wav", "this is not a sound file at all");
    // The explicit length is needed because the text holds zero bytes, at which a plain C string
    // would end. These 12 bytes are a RIFF header with no chunks after it.
    writeBytes("nodata.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    // The writer accepts three channels, so this file is complete, with three frames of three
    // samples, and its rejection comes from the reader.
    WavWriter threeChannels;
    ASSERT_TRUE(threeChannels.open(dir_.file("three.wav"), 44100, 3, WavSampleFormat::Int16));
    threeChannels.write(std::vector<float>(9, 0.1f));
    ASSERT_TRUE(threeChannels.close());
    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "nodata.wav", "three.wav"}) {
        EXPECT_FALSE(readWav(dir_.file(name)).has_value()) << name;
    }
}

TEST_F(WavFile, TruncatedDataYieldsTheFramesThatArePresent) {
    const auto path = dir_.file("cut.wav");
    ASSERT_TRUE(writeWav(*test::makeSine(440.0, 0.01), path));
    // The header still announces 441 frames, so the reader has to go by the bytes present and drop
    // the odd one.
    std::filesystem::resize_file(path, 44 + 100 * 2 + 1);  // 100 frames and half a sample
    const auto back = readWav(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->frameCount(), 100u);
}

TEST_F(WavFile, UnwritablePathReportsFailure) {
    EXPECT_FALSE(writeWav(*test::makeSine(440.0, 0.01), dir_.file("missing/dir/x.wav")));
}

}  // namespace
}  // namespace eng
