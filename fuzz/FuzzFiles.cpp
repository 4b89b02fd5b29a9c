/*
 * Prepares one engine per process and feeds it inputs through files in a private folder. setUp
 * must come first, because writeInput and stepFrames use the folder and the running scene it
 * makes.
 */
#include "FuzzFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/TextureCache.h"

namespace vroomly::fuzz {
namespace {

std::string& folder() {
    static std::string path;
    return path;
}

}  // namespace

void setUp() {
    // The folder path doubles as the "already set up" flag.
    if (!folder().empty()) return;
    // /dev/shm is memory-backed on Linux, which spares the disk a write for each input.
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    // The process id keeps parallel fuzz processes out of each other's files.
    folder() = (base / ("vroomly-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder());
    axle::log::setEchoToStderr(false);
    axle::Clock::setMode(axle::Clock::Mode::Simulated);
    axle::FileSystem* files = axle::FileSystem::getInstance();
    files->setResourceRoot(folder());
    files->setSearchPaths({std::string(VROOMLY_CONTENT_DIR) + "/res"});
    axle::Engine::getInstance()->runWithScene(axle::Scene::create());
    stepFrames(1);
    std::atexit([] {
        // With an error code, a failed removal at exit doesn't throw.
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    });
}

void writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // reader opens it.
    std::ofstream(folder() + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Inputs reuse the same file name, so a cached scene would hide the new bytes.
    axle::SceneReader::clearCache();
    // Every input names pictures of its own: the last input's would pile up.
    axle::TextureCache::shared().removeUnusedTextures();
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) axle::Engine::getInstance()->step(1.0f / 60);
}

}  // namespace vroomly::fuzz
