// The event log in process, on the engine's recording audio back-end.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "EventLog.h"
#include "TempDir.h"
#include "axle/audio/AudioEngine.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/platform/Log.h"

using axle::testing::EngineTest;
using axle::testing::TempDir;
using vroomly::player::EventLog;

namespace {

// Attaches the event log to the running engine, makes sounds and log lines, and reads the file
// back as one JSON object a line. Both tests open the log in a temporary folder, attach it, act,
// then detach and flush before they read. The sound test reads through soundLines, which throws on
// a broken line; the text test parses for itself so that it can show the line that failed.
std::vector<nlohmann::json> soundLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event["type"] == "sound") lines.push_back(event);
    }
    return lines;
}

using EventLogTest = EngineTest;

}  // namespace

TEST_F(EventLogTest, ALongRunOfShortSoundsStaysSmallAndStopsStillNameTheirFile) {
    TempDir dir;
    std::string error;
    std::unique_ptr<EventLog> log = EventLog::open(dir.file("events.jsonl"), error);
    ASSERT_TRUE(log) << error;
    log->attach();
    axle::AudioEngine* audio = axle::AudioEngine::getInstance();
    auto* recording = dynamic_cast<axle::RecordingAudioBackend*>(audio->getBackend());
    ASSERT_NE(recording, nullptr);

    // Looped and stopped last: its file name must still be known after 20000 later sounds.
    unsigned engine = audio->playEffect("engine.wav", true);
    unsigned last = 0;
    for (int i = 0; i < 20000; ++i) {
        last = audio->playEffect("pop.wav");
        // One frame for 60 sounds, 334 frames in the whole loop, keeps the test short.
        if (i % 60 == 0) stepFrames(1);
    }
    audio->stopEffect(last);
    audio->stopEffect(engine);
    log->detach();
    log->flush();

    // Over 20000 calls were made, so this bound shows that the recorder drops old ones.
    EXPECT_LE(recording->calls().size(), 2 * axle::RecordingAudioBackend::kKeptCalls);
    EXPECT_EQ(recording->calls().back().action, "stop");
    EXPECT_EQ(recording->calls().back().id, engine);
    std::vector<nlohmann::json> sounds = soundLines(dir.file("events.jsonl"));
    // 1 engine start, 20000 pops and 2 stops. The stops were made in the order pop, engine, so
    // they are the last two lines.
    ASSERT_EQ(sounds.size(), 20003u);
    EXPECT_EQ(sounds[sounds.size() - 2]["file"], "pop.wav");
    EXPECT_EQ(sounds.back()["file"], "engine.wav");
}

// Text that is not UTF-8 (a file name from a broken file system, a damaged scene's string) is
// kept with its bad bytes replaced: the line stays valid JSON and no field is dropped.
TEST_F(EventLogTest, TextThatIsNotUtf8IsKeptWithItsBadBytesReplaced) {
    TempDir dir;
    std::string error;
    std::unique_ptr<EventLog> log = EventLog::open(dir.file("events.jsonl"), error);
    ASSERT_TRUE(log) << error;
    log->attach();
    // A lone \xe9 opens a sequence that the space breaks off, and \xff and \xfe never occur in
    // UTF-8. The tag below ends in a lead byte with nothing after it.
    const std::string bad = "caf\xe9 \xff\xfe end";
    axle::log::write(axle::LogPriority::Info, "t\xc3", bad);
    log->write("scene", {{"name", bad}});
    log->detach();
    log->flush();
    std::ifstream in(dir.file("events.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // With exceptions off a bad line comes back as discarded, so the assertion can print it.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        lines.push_back(event);
    }
    ASSERT_EQ(lines.size(), 2u);
    // Each bad byte becomes its own U+FFFD, the bytes ef bf bd: three bad bytes, three marks.
    const std::string replaced = "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd end";
    EXPECT_EQ(lines[0]["type"], "log");
    EXPECT_EQ(lines[0]["tag"], "t\xef\xbf\xbd");
    EXPECT_EQ(lines[0]["text"], replaced);
    EXPECT_EQ(lines[1]["name"], replaced);
}
