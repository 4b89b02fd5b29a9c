/*
 * Plays small generated WAV files through the mixer back-end on SDL's dummy device and judges it
 * by the samples sent out, the music state and the lines it logs. The fixture writes the files to
 * a temporary folder, gives the back-end a function that finds names there, and collects log lines
 * tagged "audio". Tests of level and fading hang a Heard on the output: its listen notes the peaks
 * of each buffer while the test sleeps in after. These tests therefore run in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MixerAudioBackend.h"
#include "TempDir.h"
#include "axle/platform/Log.h"

using vroomly::player::MixerAudioBackend;

namespace {

// A tenth of a second of one sample value (silence by default) as a 16-bit mono WAV file.
std::string silentWav(std::int16_t level = 0) {
    // 4410 samples at 44100 a second last 0.1 s; at two bytes each they fill 8820 bytes.
    const std::uint32_t samples = 4410, dataBytes = samples * 2;
    std::string wav;
    // WAV numbers are stored lowest byte first: 44100 in four bytes is 44 AC 00 00.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first eight bytes: 36 of header and 8820 of data give 8856.
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    // A 16-byte format block: PCM, one channel, the sample rate, 44100 * 2 bytes a second, two
    // bytes a sample, 16 bits.
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i) put(static_cast<std::uint16_t>(level), 2);
    return wav;
}

// What the device is sent, after the mixer: the loudest sample of each channel, per buffer.
struct Heard {
    // Guards the fields below, which the audio thread writes in listen while the test's thread
    // reads them.
    std::mutex lock;
    std::vector<std::pair<int, int>> buffers;  // (left, right)
    int lastLeft = 0;
    int biggestStep = 0;  // between two samples on the left, since the last after()
    static void listen(void* self, Uint8* stream, int bytes) {
        auto* heard = static_cast<Heard*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        std::lock_guard<std::mutex> hold(heard->lock);
        int left = 0, right = 0;
        // bytes / 2 is the count of 16-bit samples, taken in pairs because left and right
        // alternate.
        for (int i = 0; i + 1 < bytes / 2; i += 2) {
            left = std::max(left, std::abs(static_cast<int>(samples[i])));
            right = std::max(right, std::abs(static_cast<int>(samples[i + 1])));
            // lastLeft lives on from buffer to buffer, so a jump exactly between two buffers
            // counts too.
            heard->biggestStep = std::max(heard->biggestStep, std::abs(samples[i] - heard->lastLeft));
            heard->lastLeft = samples[i];
        }
        heard->buffers.emplace_back(left, right);
    }
    // Forgets what was heard so far, listens for the given time and returns a copy of the new
    // buffers. The lock is let go during the sleep, or listen could not add any.
    std::vector<std::pair<int, int>> after(std::chrono::milliseconds wait) {
        {
            std::lock_guard<std::mutex> hold(lock);
            buffers.clear();
            biggestStep = 0;
        }
        std::this_thread::sleep_for(wait);
        std::lock_guard<std::mutex> hold(lock);
        return buffers;
    }
};

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the back-end opens, since SDL picks its driver then; no sound card is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Recording starts before open, so that the reason for a failed open is at hand for the
        // assertion below.
        recorder = axle::log::addRecorder([this](const axle::LogLine& line) {
            if (line.tag == "audio") lines.push_back(line.text);
        });
        folder.write("tap.wav", silentWav());
        folder.write("half.wav", silentWav(16384));
        backend = MixerAudioBackend::open([this](const std::string& name) {
            std::string path = folder.file(name);
            // An empty path is the answer for a name that is not in the folder.
            return std::filesystem::exists(path) ? path : std::string();
        });
        ASSERT_TRUE(backend) << (lines.empty() ? "" : lines.front());
    }
    // The back-end goes first, while the recorder still stands, so lines it logs on closing are
    // caught. The recorder writes into a member and must be gone before the fixture is.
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
    // Looped, because a file of 0.1 s might otherwise end before it is stopped.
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
    // Four calls but two lines: asking again for the same file adds none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("gone.wav"), std::string::npos);
    EXPECT_NE(lines[1].find("gone.mp3"), std::string::npos);
}

// A miss must not be remembered as final: the second call looks again and finds the file. The one
// line is from the first call.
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
    // The compared text stops at the bracket, so the reason given after it is free to vary.
    EXPECT_EQ(lines[0].rfind("corrupt sound file, playing silence: broken.wav (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("corrupt sound file, playing silence: broken.mp3 (", 0), 0u) << lines[1];
}

// A centred effect reaches both sides at its own level; a pan lowers only the far side.
TEST_F(MixerAudioBackendTest, EffectsPlayAtTheirOwnLevelAndPanOnlyWhenAsked) {
    int format = 0, channels = 0;
    Mix_QuerySpec(nullptr, reinterpret_cast<Uint16*>(&format), &channels);
    // Heard reads signed 16-bit samples in left and right pairs, so the levels below mean
    // something only in this format.
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    Heard heard;
    backend->setOutputTap(&Heard::listen, &heard);
    const struct {
        float pan;
        // A pan of 0.5 to the right halves the left side, 16384 to 8192, and leaves the right
        // alone; -1 silences the right.
        int left, right;
    } cases[] = {{0, 16384, 16384}, {-1, 16384, 0}, {0.5f, 8192, 16384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        unsigned id = backend->playEffect("half.wav", true, 1, c.pan, 1);
        auto buffers = heard.after(std::chrono::milliseconds(150));
        backend->stopEffect(id);
        // Time for the stopped effect to fade away, so that it does not add to the next case.
        heard.after(std::chrono::milliseconds(120));
        ASSERT_GE(buffers.size(), 3u) << "the device is not being fed";
        // The last buffer is judged, well after the start of the sound; 130 is under one percent
        // of 16384.
        EXPECT_NEAR(buffers.back().first, c.left, 130);
        EXPECT_NEAR(buffers.back().second, c.right, 130);
    }
    backend->setOutputTap(nullptr, nullptr);
}

// Stopping a sound mid-wave fades it out sample by sample instead of cutting it off (a click).
TEST_F(MixerAudioBackendTest, AStoppedEffectFadesOut) {
    Heard heard;
    backend->setOutputTap(&Heard::listen, &heard);
    unsigned id = backend->playEffect("half.wav", true, 1, 0, 1);
    heard.after(std::chrono::milliseconds(100));
    backend->stopEffect(id);
    // Counting starts afresh here, so the rise from silence when the effect began is not taken for
    // a jump.
    auto buffers = heard.after(std::chrono::milliseconds(200));
    int step = 0;
    {
        std::lock_guard<std::mutex> hold(heard.lock);
        step = heard.biggestStep;
    }
    // The tap points at the local Heard, so it comes off before an assertion can leave the test.
    backend->setOutputTap(nullptr, nullptr);
    ASSERT_FALSE(buffers.empty());
    // The file holds one constant value, so any step comes from the fade itself. A hard cut would
    // be a single step of 16384.
    EXPECT_LT(step, 100) << "the level jumps";
    EXPECT_TRUE(std::any_of(buffers.begin(), buffers.end(), [](const auto& b) {
        return b.first > 1000 && b.first < 15000;
    })) << "no buffer between full level and silence";
    EXPECT_EQ(buffers.back().first, 0);
    backend->stopEffect(id);  // gone: nothing to stop
}

// Another track waits for the one playing to fade out, then starts; pausing completes the switch.
TEST_F(MixerAudioBackendTest, SwitchingTracksFadesTheOldOneOutFirst) {
    backend->playMusic("tap.wav", true);
    backend->playMusic("half.wav", true);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    EXPECT_TRUE(backend->isMusicPlaying());
    // Waits at most 30 * 16 = 480 ms, with one update a pass as in a game's frames, and stops as
    // soon as the new track fades in.
    for (int frame = 0; frame < 30 && Mix_FadingMusic() != MIX_FADING_IN; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        backend->update(1 / 60.0f);
    }
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN) << "the new track did not start";
    EXPECT_TRUE(backend->isMusicPlaying());

    backend->playMusic("tap.wav", true);
    // The pause comes while the switch is still under way; after it, resuming must find a track to
    // play.
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->update(1 / 60.0f);
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->stopMusic();
    // A further update after the stop must not bring any track back.
    backend->update(1 / 60.0f);
    EXPECT_FALSE(backend->isMusicPlaying());
}

// Three loud effects at once add up to more than full scale: the device gets them under it.
TEST_F(MixerAudioBackendTest, TheBusiestMomentStaysUnderFullScale) {
    folder.write("loud.wav", silentWav(29000));
    Heard heard;
    backend->setOutputTap(&Heard::listen, &heard);
    // Together 3 * 29000 = 87000, far over the 32767 a sample can hold.
    for (int i = 0; i < 3; ++i) backend->playEffect("loud.wav", true, 1, 0, 1);
    auto buffers = heard.after(std::chrono::milliseconds(200));
    backend->setOutputTap(nullptr, nullptr);
    ASSERT_GE(buffers.size(), 3u);
    for (const auto& [left, right] : buffers) {
        EXPECT_LE(left, 29300);  // the limiter's ceiling, -1 dBFS
        EXPECT_LE(right, 29300);
    }
    EXPECT_GT(buffers.back().first, 28000) << "held under the ceiling, not pushed far below it";
}

}  // namespace
