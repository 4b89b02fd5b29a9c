/*
 * Builds sprites from a path or a texture; the path overload resolves through the shared cache and
 * then uses the same setter, so the size follows in both cases.
 */
#include "axle/ui/Sprite.h"

#include "axle/ui/TextureCache.h"

namespace axle {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(path);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(texture);
    return sprite;
}

void Sprite::setTexture(Texture* texture) {
    changeDrawnBy([&] {
        _texture = texture;
        // Clearing the texture keeps the previous content size.
        if (texture) setContentSize(texture->getSize());
    });
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::shared().addImage(path)); }

std::string Sprite::describe() const { return "Sprite(" + getName() + ")"; }

}  // namespace axle
