/*
 * Plays a known stereo ramp through the shared mixer with SDL's disk audio driver and checks that
 * the raw file the driver writes holds exactly those samples. The environment is set before the
 * mixer is first acquired. The voice is played until it stops, and the test's reference to the
 * mixer is dropped before the file is read back. Leading silence is stripped, and the rest is
 * compared sample by sample.
 */
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace Quilo {
namespace {

// SDL's disk driver writes what the device would have played to a file: the mixer's real
// output path, end to end.
TEST(AudioOutputTest, TheDeviceOutputIsWhatWasPlayed) {
    // The process id keeps concurrent runs of this test from writing into the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("zubbos-disk-audio-" + std::to_string(::getpid()) + ".raw");
    // These must be set before the first AcquireShared, since the driver is chosen when the device
    // is opened.
    ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1), 0);
    ASSERT_EQ(::setenv("SDL_DISKAUDIODELAY", "1", 1), 0);

    // Stereo frames counting up on the left and down on the right, at the output rate.
    constexpr int kFrames = 6000;
    auto sound = std::make_shared<PcmSound>();
    sound->format = {2, AudioMixer::kOutputRate, 16};
    std::vector<int16_t> frames;
    for (int i = 1; i <= kFrames; ++i) {
        frames.push_back(static_cast<int16_t>(i));
        frames.push_back(static_cast<int16_t>(-i));
    }
    // The size is in bytes, two per 16-bit value: 6000 frames × 2 channels = 12000 values = 24000
    // bytes.
    sound->samples.resize(frames.size() * 2);
    std::memcpy(sound->samples.data(), frames.data(), sound->samples.size());
    {
        auto mixer = AudioMixer::AcquireShared();
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(AudioMixer::AcquireShared(), mixer);
        const auto voice = mixer->CreateVoice(sound);
        mixer->Play(voice, false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mixer->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(mixer->IsPlaying(voice));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    std::vector<int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    // No played value is zero (left runs 1..6000, right -1..-6000), so the first nonzero value
    // marks where playback began. An even start keeps left and right in place.
    size_t start = 0;
    while (start < written.size() && written[start] == 0)
        ++start;
    ASSERT_LE(start + frames.size(), written.size());
    EXPECT_EQ(start % 2, 0u);
    EXPECT_TRUE(
        std::equal(frames.begin(), frames.end(), written.begin() + static_cast<long>(start)));
}

} // namespace
} // namespace Quilo
