/*
 * Plays seeded random input on the running scene and stops at the first sign of trouble. run()
 * asks gesture() for a few script lines at a time; step() notes each line, runs it through the
 * headless runner and counts it, and run() then checks that the screen still offers something to
 * touch and shows more than one colour. The file-wide lastWords keeps the seed and the latest
 * lines in fixed buffers, so that fail(), the signal handlers and the sanitizer callback print the
 * same account. A record is written only when open() was called before run().
 */
#include "Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "ExitCode.h"
#include "HeadlessRunner.h"
#include "Host.h"
#include "PlayRecord.h"
#include "Script.h"
#include "Target.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/ui/Button.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/Widget.h"

// Present in sanitizer builds only: the report's last words are ours too.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace vroomly::player {
namespace {

// What a dying process prints, kept ready in plain memory: a signal handler may not allocate.
struct LastWords {
    static constexpr std::size_t kLine = 160;
    unsigned seed = 0;
    unsigned long epoch = 0;
    int width = 0, height = 0;
    long events = 0;
    std::array<std::array<char, kLine>, Monkey::kLastEvents> lines{};
    // A ring: `next` is the slot to write next, `count` how many slots hold a line, at most
    // kLastEvents.
    std::size_t next = 0, count = 0;
    std::array<char, 512> record{};
    bool armed = false;
};

LastWords lastWords;

void say(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Formats without stdio. The digits come out last first and are turned round: 307 gives 7, 0, 3,
// then "307". The do-while lets 0 print as one digit.
void sayNumber(unsigned long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 23);
    char out[24];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = '\0';
    say(out);
}

void sayLastWords(const char* what) {
    if (!lastWords.armed) return;
    // Cleared before printing, so the account appears once: an abort that follows a sanitizer
    // report or a call to fail() adds nothing.
    lastWords.armed = false;
    say("vroomly: monkey with seed ");
    sayNumber(lastWords.seed);
    say(" failed at event ");
    sayNumber(static_cast<unsigned long>(lastWords.events));
    say(": ");
    say(what);
    say("\nlast events:\n");
    // The oldest line's slot. After 5 lines `next` and `count` are both 5, giving (5 + 24 - 5) %
    // 24 = 0; in a full ring, `next` at 5 gives 5, the slot about to be overwritten. Adding
    // kLastEvents first keeps the unsigned subtraction from wrapping.
    std::size_t first = (lastWords.next + Monkey::kLastEvents - lastWords.count) % Monkey::kLastEvents;
    for (std::size_t i = 0; i < lastWords.count; ++i) {
        say("  ");
        say(lastWords.lines[(first + i) % Monkey::kLastEvents].data());
        say("\n");
    }
    if (lastWords.record[0]) {
        say("replay: vroomly --headless --seed ");
        sayNumber(lastWords.seed);
        say(" --epoch ");
        sayNumber(lastWords.epoch);
        say(" --size ");
        sayNumber(static_cast<unsigned long>(lastWords.width));
        say("x");
        sayNumber(static_cast<unsigned long>(lastWords.height));
        say(" --script ");
        say(lastWords.record.data());
        say("\n");
    }
}

void onDeath() { sayLastWords("the sanitizer report above"); }

void onSignal(int signal) {
    sayLastWords(signal == SIGALRM ? "no progress (hung)" : strsignal(signal));
    // The default action is put back first, or the raise would only lead back to this handler. A
    // hang is raised as SIGABRT, so it ends the process as an abort.
    std::signal(signal == SIGALRM ? SIGABRT : signal, SIG_DFL);
    std::raise(signal == SIGALRM ? SIGABRT : signal);
}

void armLastWords() {
    lastWords.armed = true;
    for (int signal : {SIGABRT, SIGALRM, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onSignal);
    // The symbol is weak, so its address is null when no sanitizer runtime is linked in.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(onDeath);
    } else {
        std::signal(SIGSEGV, onSignal);  // a sanitizer reports these itself, then calls back
    }
}

}  // namespace

// `_setup` is declared before `_random`, so it is already filled when the seed is read from it;
// swapping the two declarations would break that.
Monkey::Monkey(HeadlessRunner& runner, Host& host, Setup setup)
    : _runner(runner), _host(host), _setup(std::move(setup)), _random(_setup.seed ^ 0x6d6f6e6bU) {}

Monkey::~Monkey() {
    // The handlers stay installed, but once disarmed they print nothing before ending the process,
    // so a later crash is not blamed on the monkey.
    lastWords.armed = false;
    if (_record) std::fclose(_record);
}

bool Monkey::open(std::string& error) {
    if (_setup.recordPath.empty()) return true;
    _record = openPlayRecord(_setup.recordPath, "monkey", _setup.seed, _setup.epoch, _setup.width, _setup.height,
                             _setup.prelude, error);
    if (!_record) return false;
    std::strncpy(lastWords.record.data(), _setup.recordPath.c_str(), lastWords.record.size() - 1);
    return true;
}

int Monkey::run() {
    // Stored before arming, since a signal may print these values from then on.
    lastWords.seed = _setup.seed;
    lastWords.epoch = static_cast<unsigned long>(_setup.epoch);
    lastWords.width = _setup.width;
    lastWords.height = _setup.height;
    armLastWords();
    std::vector<std::string> lines;
    while (_done < _setup.events) {
        lines.clear();
        gesture(lines);
        for (const std::string& line : lines) {
            // Each line counts as one event, so the limit can fall inside a gesture: with one
            // event left, a tap sends its `down` but not its `up`.
            if (_done >= _setup.events) break;
            std::uint64_t before = _runner.getFrames();
            int code = kExitOk;
            if (!step(line, code)) return code;
            // In the background or with animation stopped, both dead-screen clocks go back to
            // zero.
            bool away = _host.isInBackground() || !axle::Engine::getInstance()->isAnimating();
            // Game time comes from the frames the line ran, not from the wall clock: 60 frames of
            // 1/60 s count as one second, however fast they went by.
            const double passed = static_cast<double>(_runner.getFrames() - before) * HeadlessRunner::kFrameSeconds;
            // Asked without forTouch, so Home and Next count as something to touch and no random
            // number is drawn, which leaves the sequence of gestures alone.
            if (away || !touchableSpots().empty()) {
                _nothingToTouch = 0;
            } else {
                _nothingToTouch += passed;
                if (_nothingToTouch > kDeadScreenSeconds) return fail("nothing to touch for a minute (a dead screen)");
            }
            if (away || showsMoreThanOneColour()) {
                _oneColour = 0;
            } else {
                _oneColour += passed;
                if (_oneColour > kDeadScreenSeconds)
                    return fail("one colour on the screen for a minute (a dead screen)");
            }
        }
    }
    ::alarm(0);
    lastWords.armed = false;
    return kExitOk;
}

bool Monkey::step(const std::string& line, int& code) {
    // The line is remembered, written and flushed before it runs, so one that brings the process
    // down is the last in both the ring and the record.
    remember(line);
    if (_record) {
        std::fprintf(_record, "%s\n", line.c_str());
        std::fflush(_record);
    }
    Script::Parsed parsed = Script::parse(line);
    if (parsed.error) {
        code = fail("made a line the script reader refuses: " + parsed.error->message);
        return false;
    }
    ::alarm(kHangSeconds);
    // The alarm is set anew for each line, so kHangSeconds limits one line and not the whole run.
    code = _runner.run(parsed.script);
    ++_done;
    lastWords.events = _done;
    if (code != kExitOk) {
        // The runner's own code goes into the message only; the caller gets kExitFailed from
        // fail().
        code = fail("the runner stopped with exit code " + std::to_string(code));
        return false;
    }
    return true;
}

void Monkey::remember(const std::string& line) {
    auto& slot = lastWords.lines[lastWords.next];
    std::strncpy(slot.data(), line.c_str(), slot.size() - 1);
    // strncpy adds no closing zero when the line fills the space it is given.
    slot[slot.size() - 1] = '\0';
    lastWords.next = (lastWords.next + 1) % kLastEvents;
    lastWords.count = std::min(lastWords.count + 1, kLastEvents);
}

int Monkey::fail(const std::string& why) const {
    ::alarm(0);
    sayLastWords(why.c_str());
    return kExitFailed;
}

std::vector<Monkey::Spot> Monkey::touchableSpots(bool forTouch) {
    std::vector<Spot> spots;
    // Drawn once for the whole list: in a level, one call in 200 offers Home and Next. The test
    // stops early, so no number is drawn outside a level or when the list is not for a touch.
    const bool leaveAllowed = !forTouch || !_setup.inLevel || chance(kLeaveOdds) == 0;
    axle::Engine* engine = axle::Engine::getInstance();
    if (!engine->getRunningScene()) return spots;
    axle::EventDispatcher* dispatcher = engine->getEventDispatcher();
    for (axle::EventListener* listener :
         dispatcher->listenersInDispatchOrder(axle::EventListener::Type::TouchOneByOne)) {
        axle::Node* node = listener->getNode();
        if (!node || !node->isVisibleInTree()) continue;
        Spot spot{worldBox(node), nodeCentre(node)};
        // A widget must accept a touch at its centre to be listed; another node only has to be
        // visible.
        if (auto* widget = dynamic_cast<axle::Widget*>(node); widget && !widget->acceptsTouchAt(spot.point)) continue;
        if (!leaveAllowed && (node->getName() == "BtnHome" || node->getName() == "BtnNext")) continue;
        spots.push_back(spot);
    }
    return spots;
}

// A picture, a text or particles in view, or two colour fills: anything but one colour.
bool Monkey::showsMoreThanOneColour() const {
    axle::Engine* engine = axle::Engine::getInstance();
    axle::Scene* scene = engine->getRunningScene();
    if (!scene) return false;
    const axle::Vec2 origin = engine->getVisibleOrigin();
    const axle::Size size = engine->getVisibleSize();
    const axle::Rect view(origin.x, origin.y, size.width, size.height);
    std::vector<const axle::Node*> stack = {scene};
    std::vector<std::uint32_t> fills;
    while (!stack.empty()) {
        const axle::Node* node = stack.back();
        stack.pop_back();
        // This drops the node's children as well, since they are pushed only after this test.
        if (!node->isVisible() || node->getOpacity() == 0) continue;
        // Children are pushed before the box is tested, because a child can be in view while its
        // parent is empty or outside.
        for (const axle::Node* child : node->getChildren()) stack.push_back(child);
        const axle::Rect box = worldBox(node);
        // Less than a point a side is nothing a child sees.
        if (box.size.width < 1 || box.size.height < 1 || !box.intersectsRect(view)) continue;
        if (auto* layer = dynamic_cast<const axle::ColorLayer*>(node)) {
            const axle::Color4B fill = layer->getFillColor();
            if (fill.a == 0) continue;
            // Packs the colour into one number for comparing: (255, 128, 0) becomes 0xFF8000.
            // Alpha is left out, so two strengths of the same colour count as one.
            const std::uint32_t colour = (std::uint32_t{fill.r} << 16) | (std::uint32_t{fill.g} << 8) | fill.b;
            if (std::find(fills.begin(), fills.end(), colour) == fills.end()) fills.push_back(colour);
            if (fills.size() > 1) return true;
            continue;
        }
        if (auto* text = dynamic_cast<const axle::Text*>(node)) {
            if (!text->getString().empty()) return true;
            continue;
        }
        if (dynamic_cast<const axle::Sprite*>(node) || dynamic_cast<const axle::ParticleSystem*>(node) ||
            dynamic_cast<const axle::ImageView*>(node) || dynamic_cast<const axle::Button*>(node))
            return true;
    }
    return false;
}

// The bounds are inclusive, giving 0 to n - 1, so `chance(10) == 0` holds one time in ten. `n`
// must be at least 1.
int Monkey::chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

double Monkey::seconds(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

axle::Vec2 Monkey::anywhere() {
    axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    std::uniform_real_distribution<float> x(0, visible.width), y(0, visible.height);
    return axle::Vec2(x(_random), y(_random));
}

axle::Vec2 Monkey::farOff() {
    std::uniform_real_distribution<float> coordinate(-5000, 5000);
    return axle::Vec2(coordinate(_random), coordinate(_random));
}

// A point of a spot: its centre half the time, else anywhere in its box (a full-screen
// layer's listener takes touches everywhere).
axle::Vec2 Monkey::pick(const std::vector<Spot>& spots) {
    // This also keeps chance() from being called with 0.
    if (spots.empty()) return anywhere();
    const Spot& spot = spots[static_cast<std::size_t>(chance(static_cast<int>(spots.size())))];
    if (chance(2) == 0 || spot.box.size.width <= 0 || spot.box.size.height <= 0) return spot.point;
    std::uniform_real_distribution<float> x(spot.box.getMinX(), spot.box.getMaxX());
    std::uniform_real_distribution<float> y(spot.box.getMinY(), spot.box.getMaxY());
    return axle::Vec2(x(_random), y(_random));
}

void Monkey::gesture(std::vector<std::string>& lines) {
    std::vector<Spot> spots = touchableSpots(true);
    // Nine aims in ten go to an offered spot. Each call draws afresh, so a tap keeps its result in
    // `at` to lift where it went down.
    auto target = [&] { return recordPoint(chance(10) == 0 ? anywhere() : pick(spots)); };
    // One roll of 0 to 99 picks the gesture, and the gaps between the limits are percentages: 34
    // taps, 14 drags, 8 holds, 8 with several fingers, 4 out of order, 3 far off, 2 trips to the
    // background and 27 waits.
    int roll = chance(100);
    if (roll < 34) {  // a tap on something that takes it
        std::string at = target();
        lines = {"down 0 " + at, "up 0 " + at};
    } else if (roll < 48) {  // a drag, mostly from something to anywhere or to something
        std::string to = recordPoint(chance(2) ? anywhere() : pick(spots));
        lines = {"drag " + target() + " " + to + " " + recordSeconds(seconds(0.05, 1.2))};
    } else if (roll < 56) {  // a hold
        std::string at = target();
        lines = {"down 0 " + at, "wait " + recordSeconds(seconds(0.1, 2.5)), "up 0 " + at};
    } else if (roll < 64) {  // several fingers at once, lifted in any order, one maybe left down
        // Two to five fingers, numbered from 1. Taps and holds use finger 0, so a finger left down
        // here does not share a number with them.
        int fingers = 2 + chance(4);
        std::vector<int> ids;
        for (int f = 1; f <= fingers; ++f) {
            ids.push_back(f);
            lines.push_back("down " + std::to_string(f) + " " + target());
        }
        // As many moves as fingers, each for a finger picked at random, so one may move twice and
        // another not at all.
        for (int i = 0; i < fingers; ++i)
            lines.push_back("move " + std::to_string(ids[static_cast<std::size_t>(chance(fingers))]) + " " +
                            recordPoint(chance(2) ? anywhere() : pick(spots)));
        std::shuffle(ids.begin(), ids.end(), _random);
        if (chance(4) == 0) ids.pop_back();
        for (int id : ids) lines.push_back("up " + std::to_string(id) + " " + target());
    } else if (roll < 68) {  // phases out of order: lifted twice, down twice, moved while up
        // Numbers 0 to 5 include those used by the gesture above, so this may also lift a finger
        // that it left down.
        std::string id = std::to_string(chance(6));
        switch (chance(3)) {
            case 0:
                lines = {"down " + id + " " + target(), "up " + id + " " + target(), "up " + id + " " + target()};
                break;
            case 1:
                lines = {"down " + id + " " + target(), "down " + id + " " + target(), "up " + id + " " + target()};
                break;
            default:
                lines = {"move " + id + " " + target(), "up " + id + " " + target()};
                break;
        }
    } else if (roll < 71) {  // far off the screen
        std::string off = recordPoint(farOff());
        lines = {"down 0 " + off, "move 0 " + recordPoint(farOff()), "up 0 " + off};
    } else if (roll < 73) {  // away and back, sometimes with a finger down, sometimes twice
        // This finger gets no `up` here, so it is still down when the game goes to the background.
        if (chance(3) == 0) lines.push_back("down 0 " + target());
        lines.push_back("background");
        if (chance(4) == 0) lines.push_back("background");
        lines.push_back("wait " + recordSeconds(seconds(0, 3)));
        lines.push_back("foreground");
    } else {  // let the story go on
        lines = {"wait " + recordSeconds(chance(5) == 0 ? seconds(1, 6) : seconds(0.02, 1))};
    }
}

}  // namespace vroomly::player
