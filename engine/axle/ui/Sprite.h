#pragma once
// A node that shows one texture. Its content size follows the texture unless
// set otherwise.

#include <string>

#include "axle/core/Node.h"
#include "axle/ui/Texture.h"

namespace axle {

class Sprite : public Node {
public:
    static Sprite* create();
    // A sprite of the picture at `path` (looked up in the texture cache).
    static Sprite* create(const std::string& path);
    // "A new sprite with the texture of X": shares X's texture; null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture* texture);

    Texture* getTexture() const { return _texture.get(); }
    // Sets the texture and takes its size as the content size.
    void setTexture(Texture* texture);
    void setTexture(const std::string& path);

    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setFlippedX(bool flipped) { changeDrawn(_flippedX, flipped); }
    void setFlippedY(bool flipped) { changeDrawn(_flippedY, flipped); }

    std::string describe() const override;
    Draws draws() const override { return Draws::kItsBox; }

public:
    Sprite() = default;

private:
    RefPtr<Texture> _texture;
    bool _flippedX = false, _flippedY = false;
};

}  // namespace axle
