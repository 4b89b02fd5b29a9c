#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "MixerAudioBackend.h"
#include "TempDir.h"
#include "axle/platform/Log.h"

using vroomly::player::MixerAudioBackend;

namespace {

// A tenth of a second of silence as a 16-bit mono WAV file.
std::string silentWav() {
    const std::uint32_t samples = 4410, dataBytes = samples * 2;
    std::string wav;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        recorder = axle::log::addRecorder([this](const axle::LogLine& line) {
            if (line.tag == "audio") lines.push_back(line.text);
        });
        folder.write("tap.wav", silentWav());
        backend = MixerAudioBackend::open([this](const std::string& name) {
            std::string path = folder.file(name);
            return std::filesystem::exists(path) ? path : std::string();
        });
        ASSERT_TRUE(backend) << (lines.empty() ? "" : lines.front());
    }
    void TearDown() override {
        backend.reset();
        axle::log::removeRecorder(recorder);
    }

    axle::testing::TempDir folder;
    std::unique_ptr<MixerAudioBackend> backend;
    std::vector<std::string> lines;
    int recorder = 0;
};

TEST_F(MixerAudioBackendTest, PlaysEffectsByIdAndStopsThem) {
    unsigned first = backend->playEffect("tap.wav", true, 1, 0, 1);
    unsigned second = backend->playEffect("tap.wav", true, 1, -1, 0.5f);
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, first);
    backend->stopEffect(first);
    backend->stopEffect(first);  // already stopped: nothing happens
    backend->stopAllEffects();
    EXPECT_TRUE(lines.empty());
}

TEST_F(MixerAudioBackendTest, MissingFilesAreSilentWithOneLineEach) {
    EXPECT_EQ(backend->playEffect("gone.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(backend->playEffect("gone.wav", false, 1, 0, 1), 0u);
    backend->preloadMusic("gone.mp3");
    backend->playMusic("gone.mp3", true);
    EXPECT_FALSE(backend->isMusicPlaying());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("gone.wav"), std::string::npos);
    EXPECT_NE(lines[1].find("gone.mp3"), std::string::npos);
}

TEST_F(MixerAudioBackendTest, AFileThatArrivesLaterPlaysThen) {
    EXPECT_EQ(backend->playEffect("later.wav", false, 1, 0, 1), 0u);
    folder.write("later.wav", silentWav());
    EXPECT_GT(backend->playEffect("later.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(MixerAudioBackendTest, ACorruptFileIsCalledCorruptNotMissing) {
    folder.write("broken.wav", "RIFF\x10\0\0\0WAVEnot a sound");
    folder.write("broken.mp3", std::string(64, '\x01'));
    EXPECT_EQ(backend->playEffect("broken.wav", false, 1, 0, 1), 0u);
    backend->playMusic("broken.mp3", true);
    EXPECT_FALSE(backend->isMusicPlaying());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("corrupt sound file, playing silence: broken.wav (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("corrupt sound file, playing silence: broken.mp3 (", 0), 0u) << lines[1];
}

}  // namespace
