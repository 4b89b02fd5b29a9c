#include <dlfcn.h>

#include <filesystem>

#include "Display.h"

#ifndef VROOMLY_INSTALLED_GAME_DIR
#define VROOMLY_INSTALLED_GAME_DIR "../lib/vroomly"
#endif

namespace vroomly::player {

const Display* loadDisplay(std::string& error) {
    static const Display* loaded = nullptr;
    if (loaded) return loaded;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Beside the program in a build, with the game library in an installed prefix.
    std::string path = "libvroomly-display.so";
    if (!ec) {
        const std::filesystem::path beside = exe.parent_path() / path;
        const std::filesystem::path installed = exe.parent_path() / VROOMLY_INSTALLED_GAME_DIR / path;
        path = (std::filesystem::exists(beside, ec) ? beside : installed.lexically_normal()).string();
    }
    // Kept for the life of the process: the engine holds objects whose code lives in it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = "cannot load the display library: " + std::string(why ? why : path);
        return nullptr;
    }
    using Entry = const Display* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, kDisplayEntry));
    if (!entry || !(loaded = entry())) error = path + " has no entry '" + kDisplayEntry + "'";
    return loaded;
}

}  // namespace vroomly::player
