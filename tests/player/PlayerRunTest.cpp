/*
 * Runs the player program on the test game and judges it from outside, by exit code, output
 * streams, event log, settings file and screenshots. Most tests write a short script, let the
 * sandbox run it headless to its end and then look at what is left. The window tests call run
 * directly, because runScript adds --headless. Nearly every test has a sandbox of its own, so
 * settings saved by one run do not reach another. Pixel checks go through pixelAt, which needs the
 * picture converted to four bytes a pixel first.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "PlayerRun.h"

using nlohmann::json;
using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

namespace {

// The read events stand in script order, so the index counts the script's read lines from 0. Too
// few reads give a null value, whose fields compare as null, and the test fails without reading
// past the end.
json readOf(const PlayerRun& run, std::size_t index) {
    auto reads = run.ofType("read");
    return index < reads.size() ? reads[index] : json();
}

// A 32 x 32 magenta picture in the sandbox's content, for the test game's "Picture".
void writeMagentaPicture(const PlayerSandbox& sandbox) {
    // IMG_SavePNG does not make folders, so this comes first.
    std::filesystem::create_directories(sandbox.path("content/pictures"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    IMG_SavePNG(surface, sandbox.path("content/pictures/magenta.png").c_str());
    SDL_FreeSurface(surface);
}

// Needs a surface of 4 bytes a pixel and a point inside it; nothing here checks either. Rows are
// pitch bytes apart, which can be more than 4 times the width. The memcpy reads the pixel without
// relying on alignment.
SDL_Color pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color c{};
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST(PlayerRunTest, ReplaysAScriptIntoTheEventLog) {
    PlayerSandbox sandbox;
    // Indexes in a path count from 0, and a path without one finds Button 0. "Pad+10,0" is a point
    // 10 to the right of the Pad's: the touch begins at 200,505 and moves to 210,505. The 3 after
    // down, move and up is the touch's number, which comes back in the game's log lines.
    PlayerRun run = sandbox.runScript(
        "read Buttons/Button[2]\n"
        "tap Buttons/Button[2]\n"
        "tap Buttons/Button\n"
        "down 3 Pad\n"
        "move 3 Pad+10,0\n"
        "up 3 Pad+10,0\n"
        "read Empty\n"
        "background\n"
        "tap Next      # the app is away: nothing happens\n"
        "wait 1\n"
        "foreground\n"
        "tap Next\n"
        "wait-scene SecondScene 1\n"
        "read Background\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events[0], json::parse(R"({"t":0.0,"type":"screen","name":"TestStart"})"));
    auto scenes = run.ofType("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "TestScene");
    EXPECT_EQ(scenes[1]["name"], "SecondScene");

    // The whole event is compared, so a field added to or dropped from read events shows here.
    // Text, enabled and selected are null for this node.
    EXPECT_EQ(readOf(run, 0), json::parse(R"({"t":0.0,"type":"read","target":"Buttons/Button[2]","name":"Button",
        "visible":true,"text":null,"enabled":null,"selected":null,"opacity":255,"scale":[1.0,1.0],"rotation":0.0,
        "x":860.0,"y":310.0})"));
    json empty = readOf(run, 1);
    EXPECT_EQ(empty["opacity"], 128);
    EXPECT_EQ(empty["scale"], json::parse("[0.5,2.0]"));
    EXPECT_EQ(empty["rotation"], 30.0);
    EXPECT_EQ(empty["x"], 60.0);
    EXPECT_EQ(empty["y"], 70.0);
    // Read after the scene change, so this is the second scene's Background.
    EXPECT_EQ(readOf(run, 2)["x"], 568.0);

    std::vector<std::string> lines = run.testLines();
    ASSERT_GE(lines.size(), 1u);
    lines.erase(lines.begin());  // the random number
    EXPECT_EQ(lines,
              (std::vector<std::string>{"tapped Button 2", "tapped Button 0", "pad began 3 200,505",
                                        "pad moved 3 210,505", "pad ended 3 210,505", "background", "foreground"}));
    auto sounds = run.ofType("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1]["action"], "play");
    EXPECT_EQ(sounds[1]["file"], "sounds/tap.wav");
    EXPECT_EQ(sounds[1]["id"], 2);
    auto music = run.ofType("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1]["action"], "play");
    EXPECT_EQ(music[1]["file"], "music/theme.mp3");
    EXPECT_EQ(music[1]["volume"], 0.5);
    // Button 0 is tapped last, so the later setting event holds 0.
    auto settings = run.ofType("setting");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[1]["key"], "lastButton");
    EXPECT_EQ(settings[1]["value"], 0);
    // Tapping Next while in the background did nothing: one address, opened once.
    auto urls = run.ofType("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/next");

    // A tap is two frames: down, then up. Time goes on in the background.
    auto timeOf = [&](const std::string& text) {
        // Gives -1 when the text was not logged, which no stamp can equal; with both texts missing
        // the difference below is 0 and fails as well.
        for (const json& e : run.ofType("log"))
            if (e["text"] == text) return e["t"].get<double>();
        return -1.0;
    };
    // The read before the tap takes no time: the finger goes down at 0 and up one frame later, and
    // 1/60 s is 0.017 in three decimals.
    EXPECT_EQ(timeOf("tapped Button 2"), 0.017);
    // The ignored tap still takes its 2 frames and "wait 1" takes 60, so 62 frames at 60 a second,
    // about 1.033 s. The slack covers two stamps that are each rounded to a millisecond.
    EXPECT_NEAR(timeOf("foreground") - timeOf("background"), 62.0 / 60, 0.002);
}

TEST(PlayerRunTest, StampsEveryLineWithThreeDecimals) {
    PlayerSandbox sandbox;
    ASSERT_EQ(sandbox.runScript("wait 0.5\ntap Next\nwait 0.1\n").exitCode, 0);
    // Read as raw text, because a parsed number no longer tells 0.5 from 0.500.
    std::ifstream in(sandbox.path("events.jsonl"));
    std::string line;
    double last = 0;
    int count = 0;
    // The time has to be the first key and the type the second, with no spaces between.
    const std::regex stamp(R"(^\{"t":[0-9]+\.[0-9]{3},"type":")");
    while (std::getline(in, line)) {
        ++count;
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
        double t = json::parse(line)["t"];
        // Events of the same frame share a stamp, so equal times are allowed.
        EXPECT_GE(t, last) << line;
        last = t;
    }
    // Without this an empty log would pass, as the loop would check nothing.
    EXPECT_GT(count, 3);
}

TEST(PlayerRunTest, ExitsWithTheDocumentedCodes) {
    // A script, the exit code it leads to and a part of the message expected with it.
    struct Case {
        std::string script;
        int code;
        std::string message;  // part of stderr
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", 2, "input.script:2:"},
        {"wait 0.1\n\ntap Nowhere\n", 3, "input.script:3: no node matches 'Nowhere'"},
        {"drag Next Buttons/Button[7] 1\n", 3, "input.script:1:"},
        {"wait-scene Elsewhere 0.5\n", 3, "input.script:1: scene 'Elsewhere'"},
        {"wait 0.1\ntap Next\nwait-scene SecondScene\n", 0, ""},
    };
    // A new sandbox each time, so that no log or settings remain from the case before.
    for (const Case& c : cases) {
        PlayerSandbox sandbox;
        PlayerRun run = sandbox.runScript(c.script);
        EXPECT_EQ(run.exitCode, c.code) << c.script << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
        // A malformed line stops the run before anything happens: the log holds only the reason.
        if (c.code == 2) {
            // The bad line is the second one, yet nothing from "wait 1" before it is logged: the
            // whole script is parsed ahead of the first step.
            ASSERT_EQ(run.events.size(), 1u);
            EXPECT_EQ(run.events[0]["tag"], "vroomly");
            EXPECT_NE(run.events[0]["text"].get<std::string>().find(c.message), std::string::npos);
        }
    }
}

TEST(PlayerRunTest, RejectsBadOptionsAndFiles) {
    PlayerSandbox sandbox;
    // In "0x640" the x parts width from height, so this is a width of 0. A second --content,
    // --game or --settings here comes after the one the sandbox passes itself.
    const std::vector<std::string> bad[] = {
        {"--headless", "--size", "0x640"},
        {"--headless", "--lang", "nl"},
        {"--headless", "--seed", "-3"},
        {"--headless", "--epoch", "1e19"},  // past what the game's clock holds
        {"--headless", "--seconds", "1e300"},
        {"--headless", "--wobble"},
        {"--headless", "--script"},
        {"--headless", "--script", sandbox.path("missing.script")},
        {"--headless", "--script", sandbox.dir()},    // a folder reads as nothing, not as a script
        {"--headless", "--settings", sandbox.dir()},  // nor as settings
        {"--headless", "--content", sandbox.path("no-such-folder")},
        {"--headless", "--game", sandbox.path("no-such-game.so")},
        {"--headless", "--events", sandbox.path("no-such-folder/events.jsonl")},
        {"--script", sandbox.path("missing.script")},  // scripts are for headless runs
    };
    // One sandbox serves for all rows, as each run is expected to be refused at start-up.
    for (const auto& args : bad) {
        PlayerRun run = sandbox.run(args);
        EXPECT_EQ(run.exitCode, 2) << args.back() << run.err;
        EXPECT_NE(run.err.find("vroomly: "), std::string::npos) << run.err;
    }
    // Asked-for help goes to standard output with code 0, unlike the refusals, which go to stderr
    // with code 2.
    PlayerRun help = sandbox.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

// A device, FIFO or socket given as settings is refused at once, never opened for writing,
// never replaced; a symbolic link is followed; a read-only file is used as it is and said to be.
TEST(PlayerRunTest, TakesOnlyAFileAsSettings) {
    // The words expected in the message and the file type bits, used both to make the file and to
    // check it afterwards.
    struct Refused {
        const char* what;
        mode_t type;
    };
    for (const Refused& c :
         {Refused{"a character device", S_IFCHR}, Refused{"a FIFO", S_IFIFO}, Refused{"a socket", S_IFSOCK}}) {
        SCOPED_TRACE(c.what);
        PlayerSandbox sandbox;
        // The sandbox always passes this path as --settings, so putting the file here is enough.
        const std::string at = sandbox.path("settings.json");
        // Stays -1 unless the case is a FIFO. That end is opened without blocking, since a plain
        // open for reading would wait for a writer.
        int reader = -1;
        if (c.type == S_IFSOCK) {
            // Binding makes the socket's file, which stays in the folder after the descriptor is
            // closed.
            int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a short fixed array; the zeroed struct and the copy of one byte less
            // keep it terminated.
            std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        } else {
            // The machine's own null device, made again in the sandbox.
            ASSERT_EQ(::mknod(at.c_str(), c.type | 0666, makedev(1, 3)), 0) << std::strerror(errno);
            // A writer would find a reader here and not block: what it wrote shows.
            if (c.type == S_IFIFO) reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
        }
        PlayerRun run = sandbox.runScript("tap Buttons/Button\n");
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("settings '" + at + "': " + c.what), std::string::npos) << run.err;
        struct stat st {};
        // lstat looks at the path itself, so a symbolic link put in its place would show as a
        // change of type.
        ASSERT_EQ(::lstat(at.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        EXPECT_FALSE(std::filesystem::exists(at + ".damaged"));
        if (reader >= 0) {
            char byte = 0;
            // With no writer left, read returns 0 on an empty FIFO; a single byte written by the
            // player would make it 1.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "something was written to the FIFO";
            ::close(reader);
        }
    }

    PlayerSandbox linked;
    std::filesystem::create_directories(linked.path("real"));
    linked.writeFile("real/settings.json", "{\"lastButton\": 9}\n");
    // The relative target is resolved from the folder the link is in, not from the test's working
    // folder.
    std::filesystem::create_symlink("real/settings.json", linked.path("settings.json"));
    PlayerRun run = linked.runScript("tap Buttons/Button\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Saving by renaming a new file over the path would have turned the link into a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(linked.path("settings.json")));
    // The tap on Button 0 replaced the 9, and it did so in the file behind the link.
    EXPECT_EQ(nlohmann::json::parse(vroomly::testing::slurp(linked.path("real/settings.json")))["lastButton"], 0);

    PlayerSandbox readOnly;
    const std::string kept = "{\"lastButton\": 9}\n";
    readOnly.writeFile("settings.json", kept);
    std::filesystem::permissions(readOnly.path("settings.json"), std::filesystem::perms::owner_read);
    run = readOnly.runScript("tap Buttons/Button\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The same tap would change lastButton to 0, so unchanged text shows that nothing was saved.
    EXPECT_EQ(vroomly::testing::slurp(readOnly.path("settings.json")), kept);
    bool said = false;
    for (const json& e : run.ofType("log")) said |= e["text"].get<std::string>().find("read-only") != std::string::npos;
    EXPECT_TRUE(said) << "the event log does not say the settings are read-only";
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
}

// What start-up says reaches the event log as well as stderr, from its first line.
TEST(PlayerRunTest, TellsTheEventLogOfDamagedSettings) {
    PlayerSandbox sandbox;
    // The JSON breaks off in the middle of a word. The run is still expected to go on and end with
    // 0.
    sandbox.writeFile("settings.json", "{\"lastButton\": tr");
    PlayerRun run = sandbox.runScript("wait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.events.empty());
    // Being the very first event, it shows that the log is already open when the settings are
    // read.
    EXPECT_EQ(run.events[0]["type"], "log");
    EXPECT_NE(run.events[0]["text"].get<std::string>().find("is damaged"), std::string::npos) << run.events[0];
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
}

// The reasons name what happened.
TEST(PlayerRunTest, SaysWhyAFileCannotBeUsed) {
    PlayerSandbox sandbox;
    // A link that names itself, so that following it never ends and the system reports a loop.
    std::filesystem::create_symlink("loop", sandbox.path("loop"));
    // The options added to a headless run and a part of the reason expected on stderr and in the
    // log.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--content", sandbox.path("loop")},
         "content folder '" + sandbox.path("loop") + "': a loop of symbolic links"},
        {{"--content", sandbox.path("none")}, "': not found"},
        {{"--game", sandbox.path("loop")}, "game library '" + sandbox.path("loop") + "': a loop of symbolic links"},
        {{"--settings", sandbox.path("loop")}, "settings '" + sandbox.path("loop") + "': a loop of symbolic links"},
        {{"--script", sandbox.path("none")}, "script '" + sandbox.path("none") + "': not found"},
        {{"--script", sandbox.path("loop")}, "': a loop of symbolic links"},
    };
    for (const Case& c : cases) {
        // The event log comes first and is a good path, so the refusal of the option after it has
        // somewhere to be written.
        std::vector<std::string> args = {"--headless", "--events", sandbox.path("events.jsonl")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        PlayerRun run = sandbox.run(args, {}, sandbox.path("events.jsonl"));
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The reason is the one event: the run ends before the game logs anything.
        ASSERT_EQ(run.events.size(), 1u) << run.err;
        EXPECT_NE(run.events[0]["text"].get<std::string>().find(c.message), std::string::npos) << run.events[0];
    }
}

TEST(PlayerRunTest, KeepsTheEventLogOnStdoutClean) {
    PlayerSandbox sandbox;
    // The second scene makes the first physics space: Chipmunk's banner goes to stdout then.
    sandbox.writeFile("input.script", "tap Buttons/Button\ntap Next\nwait-scene SecondScene\nwait 0.1\n");
    // With "-" the log goes to standard output, so it is read from run.out below and run.events
    // stays empty.
    PlayerRun run = sandbox.run({"--headless", "--script", sandbox.path("input.script"), "--events", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream out(run.out);
    std::string line;
    int count = 0;
    while (std::getline(out, line)) {
        ++count;
        EXPECT_NO_THROW(json::parse(line)) << line;
    }
    EXPECT_GT(count, 2);
    // The banner is not dropped but passed on to stderr with a label.
    EXPECT_NE(run.err.find("noise on stdout"), std::string::npos);
    EXPECT_NE(run.err.find("Initializing cpSpace"), std::string::npos);
}

// With the log in a file, standard output stays the caller's: the solver's banner is not on it.
TEST(PlayerRunTest, KeepsTheSolverBannerOffStdoutWhenTheLogGoesToAFile) {
    PlayerSandbox sandbox;
    PlayerRun run = sandbox.runScript("tap Buttons/Button\ntap Next\nwait-scene SecondScene\nwait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("Initializing cpSpace"), std::string::npos) << run.out;
    // Shows that the banner was printed at all; otherwise its absence from standard output would
    // prove nothing.
    EXPECT_NE(run.err.find("Initializing cpSpace"), std::string::npos) << "no space was made";
}

TEST(PlayerRunTest, SavesScreenshotsOfTheFrame) {
    PlayerSandbox sandbox;
    writeMagentaPicture(sandbox);
    PlayerRun run = sandbox.runScript("screenshot first.png\ntap Next\nwait 0.1\nscreenshot later/second.png\n",
                                      {"--size", "800x450"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A screenshot's path under the shots folder and the background colour of the scene it was
    // taken in.
    struct Shot {
        std::string file;
        SDL_Color background;
    };
    // The second name has a folder in it that the test does not make, so the player has to.
    for (const Shot& shot : {Shot{"first.png", {30, 110, 190, 255}}, Shot{"later/second.png", {40, 160, 80, 255}}}) {
        SDL_Surface* loaded = IMG_Load(sandbox.path("shots/" + shot.file).c_str());
        ASSERT_NE(loaded, nullptr) << shot.file << IMG_GetError();
        // A PNG may load in another pixel layout, and pixelAt can read just the 4-byte one.
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        EXPECT_EQ(image->w, 800);
        EXPECT_EQ(image->h, 450);
        // Close to the top left corner, where the background alone is expected.
        SDL_Color corner = pixelAt(image, 5, 5);
        EXPECT_EQ(corner.r, shot.background.r) << shot.file;
        EXPECT_EQ(corner.g, shot.background.g) << shot.file;
        EXPECT_EQ(corner.b, shot.background.b) << shot.file;
        SDL_FreeSurface(image);
    }
}

TEST(PlayerRunTest, DrawsWhatTheSceneHolds) {
    PlayerSandbox sandbox;
    writeMagentaPicture(sandbox);
    ASSERT_EQ(sandbox.runScript("screenshot frame.png\n").exitCode, 0);
    SDL_Surface* loaded = IMG_Load(sandbox.path("shots/frame.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {  // design points, origin bottom-left
        // Surfaces count rows from the top and design points from the bottom: in a frame 640 high,
        // y 310 is row 329. No --size is given, so one design point has to be one pixel here.
        SDL_Color c = pixelAt(image, x, 639 - y);
        return std::vector<int>{c.r, c.g, c.b};
    };
    // The first scene's background, the colour seen wherever nothing is drawn.
    const std::vector<int> blue{30, 110, 190};
    EXPECT_EQ(at(260, 310), (std::vector<int>{250, 200, 40})) << "a colour layer";
    EXPECT_EQ(at(530, 310), blue) << "a hidden one";
    EXPECT_EQ(at(716, 466), (std::vector<int>{255, 0, 255})) << "a picture from the content";
    EXPECT_NE(at(1000, 530), blue) << "a placeholder for a missing picture";
    // This point and the next are at the same height, one within the stencil and one beyond it, so
    // the clipping alone tells them apart.
    EXPECT_EQ(at(650, 150), (std::vector<int>{220, 0, 0})) << "inside the stencil";
    EXPECT_EQ(at(750, 150), blue) << "clipped away";
    int lettering = 0;
    // Counts the pixels in the title's area that differ from the background. A count does not hang
    // on the exact shapes of the font, and y stays below 640 so that the row is never negative.
    for (int x = 400; x < 570; ++x)
        for (int y = 600; y < 650 && y < 640; ++y) lettering += at(x, y) != blue;
    EXPECT_GT(lettering, 100) << "text";
    SDL_FreeSurface(image);
}

TEST(PlayerRunTest, DrawsParticlesAndPhysicsOutlines) {
    PlayerSandbox sandbox;
    // The short wait gives the particles time to appear before the picture is taken.
    ASSERT_EQ(sandbox.runScript("tap Next\nwait-scene SecondScene\nwait 0.2\nscreenshot second.png\n").exitCode, 0);
    SDL_Surface* loaded = IMG_Load(sandbox.path("shots/second.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Tries the 25 pixels within 2 of the point and is true as soon as one passes, so a thin line
    // need not be hit exactly.
    auto near = [&](int x, int y, auto&& test) {  // design points, a few pixels of slack
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (test(pixelAt(image, x + dx, 639 - y - dy))) return true;
        return false;
    };
    // Particles are tested by bounds on red and blue, the outline below by its exact colour.
    EXPECT_TRUE(near(800, 320, [](SDL_Color c) { return c.r > 200 && c.b > 200; })) << "particles";
    EXPECT_TRUE(near(200, 300, [](SDL_Color c) { return c.r == 80 && c.g == 255 && c.b == 120; })) << "outline";
    // The outline's colour must not be found in the middle, so a filled shape would fail.
    EXPECT_FALSE(near(300, 300, [](SDL_Color c) { return c.r == 80 && c.g == 255 && c.b == 120; })) << "inside";
    SDL_FreeSurface(image);
}

TEST(PlayerRunTest, ReadsWidgetsAndTexts) {
    PlayerSandbox sandbox;
    PlayerRun run = sandbox.runScript("read Title\nread Sound\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Null means the node has no such property, which is not the same as false: the title cannot
    // be selected, and Sound has no text.
    json title = readOf(run, 0), sound = readOf(run, 1);
    EXPECT_EQ(title["text"], "Vroomly");
    EXPECT_EQ(title["enabled"], true);
    EXPECT_EQ(title["selected"], nullptr);
    EXPECT_EQ(sound["text"], nullptr);
    EXPECT_EQ(sound["enabled"], false);
    EXPECT_EQ(sound["selected"], true);
}

TEST(PlayerRunTest, ReplaysTheSameWithTheSameSeed) {
    const std::string script = "tap Buttons/Button\nwait 0.5\ntap Next\nwait-scene SecondScene\n";
    // Gives the log's raw text, so that the runs are compared byte for byte. The epoch is fixed as
    // well, which leaves the seed as the one difference between them.
    auto events = [&](const std::string& seed) {
        PlayerSandbox sandbox;
        PlayerRun run = sandbox.runScript(script, {"--seed", seed, "--epoch", "1700000000"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(sandbox.path("events.jsonl"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string first = events("7");
    EXPECT_EQ(first, events("7"));
    // The game logs a random number, so another seed has to change the log; this shows that the
    // seed is really used.
    EXPECT_NE(first, events("8"));
}

TEST(PlayerRunTest, OpensAWindowOnTheOffscreenDriver) {
    PlayerSandbox sandbox;
    // SDL's off-screen driver leaks a little on its own (its GL loader): not ours to find.
    PlayerRun run = sandbox.run({"--seconds", "0.3", "--fps", "60", "--events", sandbox.path("events.jsonl")},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                                sandbox.path("events.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto scenes = run.ofType("scene");
    // No script runs here, so nothing leaves the first scene before the time is up.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "TestScene");
    // Closing sends the app to the background first.
    EXPECT_EQ(run.testLines().back(), "background");
}

TEST(PlayerRunTest, OpensAWindowOnAnXServer) {
#ifndef VROOMLY_DISPLAY_TESTS
    // GTEST_SKIP returns from the test, so the code after it does not run in a build without
    // display tests.
    GTEST_SKIP() << "needs Xvfb: configure with -DVROOMLY_DISPLAY_TESTS=ON";
#endif
    PlayerSandbox sandbox;
    // The option -a lets xvfb-run pick a free display number, so that runs side by side do not
    // collide.
    sandbox.launcher = {"xvfb-run", "-a"};
    PlayerRun run = sandbox.run({"--seconds", "0.5", "--size", "800x450", "--events", sandbox.path("events.jsonl")},
                                {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                                sandbox.path("events.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.ofType("scene").size(), 1u);
    EXPECT_EQ(run.testLines().back(), "background");
}

}  // namespace
