#pragma once
// Loads the game library, calls its exported entry, and drives the application
// object it creates: context attributes, launch, background and foreground. No
// other symbol of the game is used. The library stays loaded for the life of
// the process, since the engine keeps objects whose code lives in it.

#include <functional>
#include <string>

#include "Options.h"
#include "axle/platform/Application.h"

namespace vroomly::player {

class Host {
public:
    ~Host();

    // Gives the engine what the command line says, before the game is loaded: the
    // clock (simulated headless, from --epoch), the seed of every random source, the
    // content as resource root, the settings file, the language, whether opened
    // addresses reach the desktop (window only) and whether links out are offered (not
    // in the lock).
    static void configure(const Options& options);

    // Loads the library and calls its entry; false with `error` set when the library,
    // its entry or the application the entry should create is missing.
    bool load(const std::string& library, std::string& error);
    axle::Application* getApplication() const { return _application; }

    // Asks the game for its context attributes (before any surface is made).
    axle::GLContextAttrs requestContextAttributes();
    // Gives the engine a view of the frame size when it has none yet and finishes
    // launching. Returns the game's answer.
    bool launch(int width, int height);

    // Lifecycle: each takes effect once; touches still down are cancelled on the way out.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }
    // Asks the game for a grown-up's consent; false when the game has no gate (see Application).
    bool askGrownUp(std::function<void()> granted);
    // Called when the app actually leaves (true) or comes back (false), before the game hears of it.
    void setLifecycleObserver(std::function<void(bool background)> observer) { _lifecycle = std::move(observer); }

    // Ends the running scene and releases the engine's objects while the game's code is loaded.
    void shutdown();

private:
    void* _library = nullptr;
    axle::Application* _application = nullptr;
    bool _background = false;
    bool _launched = false;
    std::function<void(bool background)> _lifecycle;
};

// The game library: the installed one (<prefix>/lib/vroomly/libvroomly.so from <prefix>/bin)
// when the player is installed, else the one built next to it (<player dir>/../game/libvroomly.so).
std::string defaultGameLibrary();
// The content: the installed folder (<prefix>/share/vroomly) for an installed player, else the
// checkout's content folder the player was built from.
std::string defaultContentFolder();
// The window's icon: the one the package installs (<prefix>/share/icons) for an installed
// player, else the checkout's; empty when there is none.
std::string defaultIconFile();

}  // namespace vroomly::player
