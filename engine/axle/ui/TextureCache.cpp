/*
 * Maps each requested path to one shared texture and measures PNG files from their first 24 bytes.
 * addImage returns the cached entry or resolves, measures and stores a new one, and
 * removeUnusedTextures later drops entries that only the map still holds.
 */
#include "axle/ui/TextureCache.h"

#include <array>
#include <fstream>

#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"

namespace axle {
namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Width and height from a PNG's header chunk; zero for anything else.
Size readImageSize(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // A file shorter than 24 bytes fails here and counts as unmeasured.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (header[i] != kSignature[i]) return {};
    // The 8-byte signature, 4-byte chunk length and 4-byte chunk type come first, so width starts
    // at byte 16 and height at 20.
    return Size(static_cast<float>(bigEndian32(&header[16])), static_cast<float>(bigEndian32(&header[20])));
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Texture* existing = getTexture(path)) return existing;
    std::string fullPath = FileSystem::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) log::write(LogPriority::Warn, log::kDefaultTag, "picture not found: " + path);
    auto* texture = new Texture(path, fullPath, fullPath.empty() ? Size() : readImageSize(fullPath));
    // The key is the path as asked for, so two spellings of one file make two textures.
    _textures[path] = texture;
    // The map's reference keeps the texture alive, so the creating one is given up. Keeping it
    // would hold the count above 1 and removeUnusedTextures would never drop the entry.
    texture->release();
    return texture;
}

Texture* TextureCache::getTexture(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

}  // namespace axle
