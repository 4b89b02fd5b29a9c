#include "Host.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <filesystem>

#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Application.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"

// Where the installed player finds the game library and the content, relative to its own folder;
// the build tree's player finds them where they were built and checked out.
#ifndef VROOMLY_INSTALLED_GAME_DIR
#define VROOMLY_INSTALLED_GAME_DIR "../lib/vroomly"
#endif
#ifndef VROOMLY_INSTALLED_CONTENT_DIR
#define VROOMLY_INSTALLED_CONTENT_DIR "../share/vroomly"
#endif
// Relative too, so that no build's own path is written into the program.
#ifndef VROOMLY_BUILT_CONTENT_DIR
#define VROOMLY_BUILT_CONTENT_DIR "../../../content"
#endif
#ifndef VROOMLY_INSTALLED_ICON
#define VROOMLY_INSTALLED_ICON "../share/icons/hicolor/128x128/apps/org.vroomly.Vroomly.png"
#endif
#ifndef VROOMLY_BUILT_ICON
#define VROOMLY_BUILT_ICON "../../../packaging/icons/vroomly-128.png"
#endif

namespace vroomly::player {

Host::~Host() { shutdown(); }

void Host::configure(const Options& options) {
    axle::Clock::setMode(options.headless ? axle::Clock::Mode::Simulated : axle::Clock::Mode::Real);
    if (options.epoch) axle::Clock::set(*options.epoch);
    if (options.seed) axle::Random::setSeed(*options.seed);
    axle::FileSystem::getInstance()->setResourceRoot(options.content);
    axle::Settings::getInstance()->setPath(options.settings);
    if (options.lang.empty()) {
        axle::Platform::useSystemLanguage();
    } else {
        axle::Platform::setLanguage(axle::Platform::languageFromLocale(options.lang));
    }
    // Only a player with a desktop in front of it opens addresses for real.
    axle::Platform::setDesktopOpenerEnabled(!options.headless);
    // The lock offers no way out to a browser: the rating and more-games buttons are not shown.
    axle::Platform::setLinksOutOffered(!options.kiosk);
}

#ifdef __EMSCRIPTEN__
// The browser build links the game in: there is no library to load.
extern "C" void axle_app_main();
#endif

bool Host::load(const std::string& library, std::string& error) {
#ifdef __EMSCRIPTEN__
    axle_app_main();
#else
    _library = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_library) {
        const char* why = dlerror();
        error = "cannot load the game library: " + std::string(why ? why : library);
        return false;
    }
    using Entry = void (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(_library, axle::Application::kEntrySymbol));
    if (!entry) {
        error = library + " has no entry '" + axle::Application::kEntrySymbol + "'";
        return false;
    }
    entry();
#endif
    _application = axle::Application::getInstance();
    if (!_application) {
        error = "the entry of " + library + " created no application";
        return false;
    }
    return true;
}

axle::GLContextAttrs Host::requestContextAttributes() {
    _application->initGLContextAttrs();
    return axle::Application::getGLContextAttrs();
}

bool Host::launch(int width, int height) {
    axle::Engine* engine = axle::Engine::getInstance();
    if (!engine->getView()) {
        engine->setView(
            axle::View::create("Vroomly", axle::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))));
    }
    // Set before the game's launch code runs, so that code can already use askGrownUp(). It stays
    // set even when the game answers false.
    _launched = true;
    return _application->applicationDidFinishLaunching();
}

void Host::enterBackground() {
    if (_background || !_launched) return;
    // The flag changes first, so a call back into this method from the observer or the game
    // returns at once. Touches are cancelled before the game is told that it leaves.
    _background = true;
    if (_lifecycle) _lifecycle(true);
    axle::Engine::getInstance()->getEventDispatcher()->cancelAllTouches();
    _application->applicationDidEnterBackground();
}

void Host::enterForeground() {
    if (!_background) return;
    _background = false;
    if (_lifecycle) _lifecycle(false);
    _application->applicationWillEnterForeground();
}

bool Host::askGrownUp(std::function<void()> granted) {
    return _launched && _application->askGrownUp(std::move(granted));
}

void Host::shutdown() {
    // The destructor calls this as well, so after an explicit shutdown() the second call must do
    // nothing.
    if (!_application) return;
    // The library itself stays loaded: the application object and the game's class-wide state live in it.
    axle::Engine::reset();
    _application = nullptr;
    _launched = false;
    axle::Platform::waitForOpeners();
}

namespace {

std::filesystem::path playerFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Empty when the player is not an installed one.
std::string installedGameLibrary(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path installed = (folder / VROOMLY_INSTALLED_GAME_DIR / "libvroomly.so").lexically_normal();
    return std::filesystem::is_regular_file(installed, ec) ? installed.string() : std::string();
}

}  // namespace

std::string defaultGameLibrary() {
    std::filesystem::path folder = playerFolder();
    if (folder.empty()) return "libvroomly.so";
    std::string installed = installedGameLibrary(folder);
    return installed.empty() ? (folder.parent_path() / "game" / "libvroomly.so").string() : installed;
}

std::string defaultContentFolder() {
    std::filesystem::path folder = playerFolder();
    // An installed player reads the installed content only: a checkout left behind is not its content.
    if (folder.empty()) return "content";
    const char* relative =
        installedGameLibrary(folder).empty() ? VROOMLY_BUILT_CONTENT_DIR : VROOMLY_INSTALLED_CONTENT_DIR;
    return (folder / relative).lexically_normal().string();
}

std::string defaultIconFile() {
    std::filesystem::path folder = playerFolder();
    if (folder.empty()) return std::string();
    const char* relative = installedGameLibrary(folder).empty() ? VROOMLY_BUILT_ICON : VROOMLY_INSTALLED_ICON;
    std::error_code ec;
    std::filesystem::path icon = (folder / relative).lexically_normal();
    return std::filesystem::is_regular_file(icon, ec) ? icon.string() : std::string();
}

}  // namespace vroomly::player
