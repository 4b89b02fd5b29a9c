#pragma once
// Textures by path, one per picture for the life of the process, so that
// "a new sprite with the texture of X" shares X's picture.

#include <map>
#include <string>

#include "axle/base/Ref.h"
#include "axle/ui/Texture.h"

namespace axle {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture for `path`, made on first use (one header read); null for an empty path.
    // A missing file still yields a texture, of zero size, and one error in the log, which names
    // `wantedBy` (the node that first asked for it) when given.
    Texture* addImage(const std::string& path, const std::string& wantedBy = {});
    Texture* getTexture(const std::string& path) const;
    // Drops every texture no sprite holds any more.
    void removeUnusedTextures();

private:
    std::map<std::string, RefPtr<Texture>> _textures;
};

}  // namespace axle
