/*
 * Writes clips to disk as 16-bit PCM and compares the bytes, offset by offset, with the 44-byte
 * header and the samples that should follow it. A second test checks that a failed write returns
 * false and logs an error.
 */
#include "platform/audio/WavFile.h"

#include "platform/log/Log.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace engine;

namespace {

std::vector<unsigned char> readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// WAV stores numbers with the lowest byte first. The top byte is made unsigned before the shift,
// since it could otherwise reach the sign bit of an int.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

TEST(WavFileTest, WritesSixteenBitPcmWithAValidHeader) {
    const auto dir = std::filesystem::temp_directory_path() / "knockabout-wav-test";
    std::filesystem::create_directories(dir);
    // Six samples on two channels are three frames, or 6 * 2 = 12 bytes of data.
    const auto clip = AudioClip::fromFloat("s", 2, 44100, {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -0.25f});
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(WavFile::write(*clip, dir / "s.wav"));

    const auto bytes = readAll(dir / "s.wav");
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the first 8 bytes of the file: 56 - 8 = 48.
    EXPECT_EQ(le32(bytes, 4), 36u + 12u);
    EXPECT_EQ(std::memcmp(&bytes[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(le16(bytes, 20), 1); // PCM
    EXPECT_EQ(le16(bytes, 22), 2); // channels
    EXPECT_EQ(le32(bytes, 24), 44100u);
    // Bytes per second: each frame takes 2 channels * 2 bytes = 4.
    EXPECT_EQ(le32(bytes, 28), 44100u * 4u);
    EXPECT_EQ(le16(bytes, 32), 4);  // block size
    EXPECT_EQ(le16(bytes, 34), 16); // bits
    EXPECT_EQ(std::memcmp(&bytes[36], "data", 4), 0);
    EXPECT_EQ(le32(bytes, 40), 12u);
    // Sample i starts at byte 44 + 2 * i, so 46, 48 and 52 hold the inputs 1, -1 and 2. The scale
    // is 32767 both ways, so -1 does not become -32768.
    EXPECT_EQ(static_cast<std::int16_t>(le16(bytes, 46)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(le16(bytes, 48)), -32767);
    EXPECT_EQ(static_cast<std::int16_t>(le16(bytes, 52)), 32767) << "out-of-range samples are limited";
    std::filesystem::remove_all(dir);
}

TEST(WavFileTest, ReportsAnUnwritablePath) {
    const auto clip = AudioClip::fromFloat("s", 1, 48000, {0.0f});
    LogCapture log;
    // The folder does not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(WavFile::write(*clip, "/nonexistent-folder/s.wav"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}
