// Every shipped sound at its role's loudness, and every bundled demo's mix as the mixer plays it:
// under full scale, the music under the effects. Sounds are decoded by the mixer the player uses.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerRun.h"
#include "axle/audio/PeakLimiter.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

namespace {

// Measures decoded audio and compares it with a role table read from a TSV file. Decoder turns a
// file into mono samples from -1 to 1, and the free functions reduce those samples to loudness,
// peak, low-frequency share, seam level and silence. The fixture loads the table and opens the
// decoder before each test. The demo test runs a script through the player, rebuilds separate
// effects and music timelines from the logged events, then measures their sum and compares the two
// scene by scene. Block lengths, filter coefficients and event positions are all derived from
// kRate.
constexpr int kRate = 22050;
constexpr double kCeiling = -1.0;     // dBTP, every sound
constexpr double kWindow = 1.5;       // LU either side of a role's target
constexpr double kLoudestRole = -14;  // no role may be louder than the rewards
const std::string kRes = std::string(VROOMLY_CONTENT_DIR) + "/res/";

struct Role {
    std::string measure;  // "loudest" (400 ms) or "integrated"
    // Zero lies above kLoudestRole, so a role line whose target is missing or not a number fails
    // the role table test.
    double target = 0;
    bool loops = false;
};

struct Roles {
    std::map<std::string, Role> roles;
    std::map<std::string, std::string> sounds;  // path under res/ -> role
};

// Splits each line on whitespace: a role line carries name, measure, target and loop flag, a sound
// line carries path and role, so neither paths nor names may contain spaces. Lines with another
// first word are skipped, and a loop flag other than "yes" means no loop. A file that cannot be
// opened gives empty maps, which SetUp reports.
Roles readRoles() {
    Roles out;
    std::ifstream file(std::string(VROOMLY_CONTENT_DIR) + "/../tools/sounds/roles.tsv");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "role") {
            Role role;
            std::string loops;
            in >> role.measure >> role.target >> loops;
            role.loops = loops == "yes";
            out.roles[name] = role;
        } else if (kind == "sound") {
            in >> out.sounds[name];
        }
    }
    return out;
}

using Samples = std::vector<double>;

// Mono at 22050 Hz, decoded as the mixer decodes it for the device.
class Decoder {
public:
    // The dummy driver must be chosen before the audio subsystem starts; it lets the tests run on
    // a machine without a sound card. Opening the mixer as mono 16-bit at kRate makes Mix_LoadWAV
    // convert each file to that format, which operator() relies on when it reads the raw buffer.
    Decoder() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        Mix_Init(MIX_INIT_MP3);
        _open = Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0;
    }
    ~Decoder() {
        if (_open) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() const { return _open; }
    // Decodes a file once and keeps the result. A file that fails to load is kept as an empty
    // vector and not tried again, so callers must check for empty. The returned reference stays
    // valid while other files are decoded, because std::map does not move its elements.
    const Samples& operator()(const std::string& file) {
        auto it = _cache.find(file);
        if (it != _cache.end()) return it->second;
        Samples& out = _cache[file];
        if (Mix_Chunk* chunk = Mix_LoadWAV((kRes + file).c_str())) {
            const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
            out.assign(s, s + chunk->alen / 2);
            // Full scale becomes 1.0: a sample of -32768 turns into -1.0 and 16384 into 0.5.
            for (double& v : out) v /= 32768.0;
            Mix_FreeChunk(chunk);
        }
        return out;
    }

private:
    bool _open = false;
    std::map<std::string, Samples> _cache;
};

// The floor of -200 keeps silence finite, so levels can still be sorted, subtracted and compared.
double toDb(double power) { return power > 1e-20 ? 10 * std::log10(power) : -200; }

struct Biquad {
    double b0, b1, b2, a1, a2;
    // Filters in place with coefficients already divided by a0. The history starts at zero on each
    // call, so a signal has to be passed whole, and the older value of each pair must be shifted
    // before the newer one is overwritten.
    void run(Samples& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
};

// The loudness meter's K-weighting: a high shelf, then a high pass.
Samples weightedPower(Samples x) {
    const double pi = std::acos(-1.0);
    // The coefficients are computed from the corner frequencies and kRate instead of being fixed
    // for one rate, so the curve holds if kRate changes.
    double k = std::tan(pi * 1681.974450955533 / kRate), q = 0.7071752369554196;
    double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
           (1 - k / q + k * k) / a0}
        .run(x);
    k = std::tan(pi * 38.13547087602444 / kRate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}.run(x);
    // From here on the values are squared samples, which is what blocks() and gatedLoudness()
    // expect; passing them plain samples would give meaningless levels.
    for (double& v : x) v *= v;
    return x;
}

// Mean power of 400 ms blocks every `hop` seconds; a shorter sound is one block padded with silence.
std::vector<double> blocks(Samples power, double hop, bool pad = true) {
    // 400 ms is 8820 samples at 22050 Hz.
    const std::size_t n = kRate * 4 / 10;
    if (pad && power.size() < n) power.resize(n, 0.0);
    // Running totals make each block's sum a single subtraction, however much the blocks overlap;
    // sums[i] holds the total of the first i samples.
    std::vector<double> sums(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i) sums[i + 1] = sums[i] + power[i];
    std::vector<double> out;
    const auto step = static_cast<std::size_t>(hop * kRate);
    // The hop is cut to whole samples: 0.1 s steps by 2205, 0.01 s by 220. Without padding, input
    // shorter than one block yields an empty result.
    for (std::size_t s = 0; s + n <= power.size(); s += step) out.push_back((sums[s + n] - sums[s]) / n);
    return out;
}

double lufs(double power) { return -0.691 + toDb(power); }

// Averages in two passes so that pauses do not pull the figure down: blocks at or below -70 are
// dropped, then those 10 or more below the mean of the rest. Blocks of power 0.01 and 0.0001 have
// a mean near -23.7, so the gate is near -33.7; the second, at -40.7, is dropped and the result is
// -20.7.
double gatedLoudness(const Samples& power, bool pad = true) {
    std::vector<double> all = blocks(power, 0.1, pad), kept;
    for (double b : all)
        if (lufs(b) > -70) kept.push_back(b);
    // Silence, or unpadded input shorter than a block, ends here and avoids dividing by zero. Past
    // this point the loudest kept block is at least the mean, so count cannot be zero.
    if (kept.empty()) return -200;
    double mean = 0;
    for (double b : kept) mean += b / kept.size();
    double gate = lufs(mean) - 10, sum = 0;
    int count = 0;
    for (double b : kept)
        if (lufs(b) > gate) sum += b, ++count;
    return lufs(sum / count);
}

double loudest(const Samples& x) {
    // Padding guarantees at least one block, so max_element has something to point at.
    std::vector<double> b = blocks(weightedPower(x), 0.01);
    return lufs(*std::max_element(b.begin(), b.end()));
}

// A windowed sinc that reads a waveform `frac` of a sample after each sample.
struct Interpolator {
    static constexpr int kTaps = 12;
    double h[2 * kTaps];
    explicit Interpolator(double frac) {
        const double pi = std::acos(-1.0);
        for (int j = 0; j < 2 * kTaps; ++j) {
            // The cosine window is slightly wider than the 24 taps, so the outermost weights fade
            // towards zero without reaching it.
            double t = (j - kTaps + 1) - frac;
            h[j] =
                (std::abs(t) < 1e-9 ? 1 : std::sin(pi * t) / (pi * t)) * (0.5 + 0.5 * std::cos(pi * t / (kTaps + 0.5)));
        }
    }
    double at(const Samples& x, std::size_t i) const {
        double y = 0;
        for (int j = 0; j < 2 * kTaps; ++j) {
            // Signed arithmetic is needed because the taps reach before the first sample;
            // neighbours outside the waveform count as silence.
            auto k = static_cast<long>(i) - j + kTaps;
            if (k >= 0 && k < static_cast<long>(x.size())) y += h[j] * x[static_cast<std::size_t>(k)];
        }
        return y;
    }
};

// The waveform's peak between samples too: four-times oversampling.
double truePeak(const Samples& x) {
    double top = 0;
    for (double v : x) top = std::max(top, std::abs(v));
    for (double frac : {0.25, 0.5, 0.75}) {
        Interpolator between(frac);
        for (std::size_t i = 0; i < x.size(); ++i) top = std::max(top, std::abs(between.at(x, i)));
    }
    // The floor keeps a silent sound at -200 dB instead of minus infinity.
    return 20 * std::log10(std::max(top, 1e-10));
}

// Share of the energy below 300 Hz: through a fourth-order low pass at 300 Hz.
double lowShare(const Samples& x) {
    const double pi = std::acos(-1.0);
    Samples low = x;
    // Two second-order sections with these Q values in series make one fourth-order Butterworth
    // low pass.
    for (double q : {0.5411961, 1.3065630}) {
        double w = 2 * pi * 300 / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha, c = std::cos(w);
        Biquad{(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0}.run(low);
    }
    double lowEnergy = 0, all = 0;
    for (std::size_t i = 0; i < x.size(); ++i) lowEnergy += low[i] * low[i], all += x[i] * x[i];
    return all > 0 ? lowEnergy / all : 0;
}

// How far the level of the 200 ms across a loop's wrap falls below its median 200 ms (dB).
double seamDip(const Samples& x) {
    // The level is taken over 4410 samples and indexes wrap modulo the length, so the sound must
    // not be empty.
    const std::size_t n = kRate / 5, len = x.size();
    auto level = [&](std::size_t start) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += x[(start + i) % len] * x[(start + i) % len];
        return toDb(sum / n);
    };
    std::vector<double> levels;
    for (std::size_t s = 0; s < len; s += kRate / 20) levels.push_back(level(s));
    std::sort(levels.begin(), levels.end());
    // Starting half a window before the end puts 2205 samples on each side of the wrap. A positive
    // result is a dip and a negative one a bump, so the caller takes the absolute value.
    return levels[levels.size() / 2] - level(len - n / 2);
}

double longestSilence(const Samples& x) {
    std::size_t run = 0, best = 0;
    // Sample values from -2 to 2 in 16-bit steps count as silent; anything larger resets the run.
    for (double v : x) best = std::max(best, run = std::abs(v) < 3.0 / 32768 ? run + 1 : 0);
    return static_cast<double>(best) / kRate;
}

class SoundLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        roles = readRoles();
        ASSERT_FALSE(roles.sounds.empty()) << "tools/sounds/roles.tsv is missing or empty";
        ASSERT_TRUE(decode.open()) << Mix_GetError();
    }
    Roles roles;
    // GoogleTest builds a new fixture for each test, so the mixer is opened and the cache filled
    // afresh every time.
    Decoder decode;
};

TEST_F(SoundLevelsTest, EverySoundHasARoleAndNoRoleIsLouderThanTheRewards) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRes)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".wav" || ext == ".mp3" || ext == ".ogg")
            files.insert(std::filesystem::relative(entry.path(), kRes).generic_string());
    }
    // The table and the content folder are compared in both directions, so neither an unlisted
    // sound nor a stale entry gets by.
    for (const std::string& file : files) EXPECT_TRUE(roles.sounds.count(file)) << file << " has no role";
    for (const auto& [file, role] : roles.sounds) {
        EXPECT_TRUE(files.count(file)) << file << " is not in the content";
        EXPECT_TRUE(roles.roles.count(role)) << file << ": no role " << role;
    }
    for (const auto& [name, role] : roles.roles) {
        EXPECT_LE(role.target, kLoudestRole) << name;
        EXPECT_TRUE(role.measure == "loudest" || role.measure == "integrated") << name;
    }
}

TEST_F(SoundLevelsTest, EverySoundIsInItsRolesWindowUnderTheCeiling) {
    for (const auto& [file, roleName] : roles.sounds) {
        SCOPED_TRACE(file + " (" + roleName + ")");
        const Role& role = roles.roles[roleName];
        const Samples& x = decode(file);
        ASSERT_FALSE(x.empty()) << Mix_GetError();
        double level = role.measure == "loudest" ? loudest(x) : gatedLoudness(weightedPower(x));
        // A target of -20 accepts levels from -21.5 to -18.5.
        EXPECT_NEAR(level, role.target, kWindow);
        EXPECT_LE(truePeak(x), kCeiling + 0.2);
        EXPECT_LE(std::abs(x.front()), 0.003) << "starts on a non-zero sample: a click";
        // What a phone's small speaker cannot play must not be most of an effect.
        if (roleName != "music") {
            EXPECT_LE(lowShare(x), 0.6);
        }
        if (role.loops && roleName != "music") {
            EXPECT_LE(std::abs(seamDip(x)), 1.0) << "the loop's level jumps where it wraps";
            // The limit is 1102 quiet samples in a row at 22050 Hz.
            EXPECT_LT(longestSilence(x), 0.05) << "a gap inside a loop";
        }
    }
}

struct Demo {
    const char* name;
    const char* script;
};

class DemoMixTest : public SoundLevelsTest, public ::testing::WithParamInterface<Demo> {};

// The demo's sounds as the player's mixer adds them: effects at their own level, each looping one
// until stopped, the music at its volume, a looping track asked for again playing on.
TEST_P(DemoMixTest, StaysUnderFullScaleWithTheMusicUnderTheEffects) {
    std::ifstream file(std::string(VROOMLY_CONTENT_DIR "/demo/") + GetParam().script);
    const std::string script{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(script.empty());
    PlayerSandbox sandbox;
    PlayerRun run =
        sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Three more seconds after the last event leave room for sounds still ringing then; whatever
    // lasts longer is cut at length.
    const double end = run.events.back()["t"].get<double>() + 3;
    const auto length = static_cast<std::size_t>(end * kRate);
    Samples effects(length, 0.0), music(length, 0.0);
    auto at = [](double t) { return static_cast<std::size_t>(std::lround(t * kRate)); };

    struct Playing {
        std::string file;
        std::size_t start;
        bool loop;
    };
    std::map<unsigned, Playing> playing;
    // Writes a sound into the timeline once its end is known, which for a loop is only when it is
    // stopped. A one-shot of 1000 samples started at 5000 and stopped at 9000 fills 5000 to 5999,
    // while a loop repeats up to the stop.
    auto add = [&](const Playing& p, std::size_t stop) {
        const Samples& x = decode(p.file);
        if (x.empty()) return;
        if (!p.loop) stop = std::min(stop, p.start + x.size());
        for (std::size_t i = p.start; i < std::min(stop, length); ++i) effects[i] += x[(i - p.start) % x.size()];
    };
    std::string track;
    std::size_t trackStart = 0, trackFrom = 0;  // where in the track the music was at trackStart
    double volume = 1;
    bool trackOn = false, trackAlive = false;  // sounding; asked to play and not stopped
    // Mixes the stretch of music since trackStart, then moves the track position on by its length.
    // While the music is off it returns early and the position stays: a track paused at sample
    // 30000 and resumed at 50000 carries on from its own sample 30000.
    auto endTrack = [&](std::size_t stop) {
        if (!trackOn) return;
        const Samples& x = decode(track);
        for (std::size_t i = trackStart; i < std::min(stop, length) && !x.empty(); ++i)
            music[i] += volume * x[(trackFrom + i - trackStart) % x.size()];
        trackFrom += stop - trackStart;
        trackStart = stop;
    };
    std::vector<std::pair<std::size_t, std::string>> scenes;
    for (const auto& e : run.events) {
        const std::size_t t = at(e["t"].get<double>());
        const std::string type = e["type"];
        if (type == "scene") scenes.emplace_back(t, e["name"].get<std::string>());
        if (type == "music") {
            const std::string action = e["action"];
            // The stretch up to this event must be written before the track, volume or state
            // changes, because it was heard with the old ones.
            endTrack(t);
            // Only another file, or a play after a stop, starts from the beginning; the same
            // track, sounding or paused, keeps its position.
            if (action == "play" && !(trackAlive && e["file"] == track)) {
                track = e["file"], trackFrom = 0, trackOn = trackAlive = true;
            } else if (action == "play") {
                trackOn = true;
            } else if (action == "pause" || action == "stop") {
                trackOn = false;
                if (action == "stop") trackAlive = false;
            } else if (action == "resume") {
                // A resume after a stop stays silent, since the stop cleared trackAlive.
                trackOn = trackAlive;
            }
            // The volume is read from every music event, so an action not handled above still
            // changes the level from here on.
            volume = e["volume"].get<double>();
            trackStart = t;
        }
        if (type != "sound") continue;
        const std::string action = e["action"];
        if (action == "play" && e["id"].is_number()) {
            const std::string name = e["file"];
            const auto role = roles.sounds.find(name);
            // Stops the test before the missing entry would be dereferenced for the loop flag,
            // which comes from the table and not from the event.
            ASSERT_NE(role, roles.sounds.end()) << name;
            playing[e["id"].get<unsigned>()] = {name, t, roles.roles[role->second].loops};
        } else if (action == "stop" && e["id"].is_number()) {
            auto it = playing.find(e["id"].get<unsigned>());
            if (it != playing.end()) add(it->second, t), playing.erase(it);
        } else if (action == "stop" || action == "pause") {
            // A stop without a numeric id, or any pause, ends all the effects at this moment.
            for (const auto& [id, p] : playing) add(p, t);
            playing.clear();
        }
    }
    // Music and effects still sounding after the last event have not been written yet, so they are
    // flushed here.
    endTrack(length);
    for (const auto& [id, p] : playing) add(p, length);

    // The mixer adds at half level, so its sum clips beyond twice full scale; the limiter then holds it under.
    Samples mix(length);
    for (std::size_t i = 0; i < length; ++i) mix[i] = effects[i] + music[i];
    // The bound is a peak of 2.0, about 6 dB.
    EXPECT_LT(truePeak(mix), 20 * std::log10(2.0)) << "the mix clips inside the mixer";
    // The device runs at twice the sounds' rate; its limiter sees the sum there.
    Samples device(2 * length);
    Interpolator half(0.5);
    axle::PeakLimiter limiter(2 * kRate);
    // Doubles the rate: even positions take a mix sample and odd ones the point midway to the
    // next, so position 7 lies between mix[3] and mix[4]. Frames go through in time order, and the
    // limiter's output is read back from the same variable.
    for (std::size_t i = 0; i < device.size(); ++i) {
        auto frame = static_cast<float>(i % 2 ? half.at(mix, i / 2) : mix[i / 2]);
        limiter.frame(&frame, 1);
        device[i] = frame;
    }
    EXPECT_LT(truePeak(device), 0.0) << "the mix clips on the device";
    // Level by level (each scene but the menu, and but the next level the demo ends in): the music
    // no louder than the effects.
    Samples musicPower = weightedPower(music), effectsPower = weightedPower(effects);
    // Each scene ends where the next begins, so the last has no end and is left out; writing k + 1
    // also keeps an empty list from underflowing.
    for (std::size_t k = 0; k + 1 < scenes.size(); ++k) {
        if (scenes[k].second == "MenuScene") continue;
        auto from = static_cast<std::ptrdiff_t>(scenes[k].first), to = static_cast<std::ptrdiff_t>(scenes[k + 1].first);
        // Scenes shorter than a second are skipped; the rest hold at least seven blocks, enough
        // for the unpadded measurement below.
        if (to - from < kRate) continue;
        Samples m(musicPower.begin() + from, musicPower.begin() + to);
        Samples fx(effectsPower.begin() + from, effectsPower.begin() + to);
        // Both signals were weighted over the whole timeline before slicing, so the filters do not
        // restart at a scene's edge. Silent music measures -200 and passes, while audible music
        // over silent effects fails.
        EXPECT_LE(gatedLoudness(m, false), gatedLoudness(fx, false)) << scenes[k].second;
    }
}

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ShippedGame, DemoMixTest,
                         ::testing::Values(Demo{"Taxi", "taxi.script"}, Demo{"Fire", "fire.script"},
                                           Demo{"Demolition", "demolition.script"},
                                           Demo{"Construction", "construction.script"},
                                           Demo{"Icecream", "icecream.script"}, Demo{"Jam", "jam.script"},
                                           Demo{"Christmas", "christmas.script"}),
                         [](const ::testing::TestParamInfo<Demo>& row) { return std::string(row.param.name); });

}  // namespace
