/*
 * Keeps one shared texture per requested path, measuring the picture on first use. The key is the
 * path as asked for, not the resolved one, so two spellings give two textures. Pictures that fail
 * are cached too, which keeps the file read and the warning from repeating.
 */
#include "axle/ui/TextureCache.h"

#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/ui/PictureHeader.h"

namespace axle {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path, const std::string& wantedBy) {
    if (path.empty()) return nullptr;
    if (Texture* existing = getTexture(path)) return existing;
    std::string fullPath = FileSystem::getInstance()->fullPathForFilename(path);
    const PictureHeader header = readPictureHeader(fullPath);
    if (std::string problem = pictureProblem(path, header); !problem.empty())
        log::write(LogPriority::Warn, log::kDefaultTag,
                   problem + (wantedBy.empty() ? "" : " (wanted by " + wantedBy + ")"));
    Size size;
    if (header.status == PictureHeader::Status::Ok)
        size = Size(static_cast<float>(header.width), static_cast<float>(header.height));
    auto* texture = new Texture(path, fullPath, size);
    _textures[path] = texture;
    // The map now holds its own reference; this gives up the one from creation, leaving the cache
    // as sole owner.
    texture->release();
    return texture;
}

Texture* TextureCache::getTexture(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means only the cache holds it.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

}  // namespace axle
