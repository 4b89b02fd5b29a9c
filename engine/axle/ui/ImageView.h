#pragma once
// A picture as a widget: like a sprite, but it can take part in widget touch
// handling when touch-enabled (it is not by default).

#include <string>

#include "axle/ui/Texture.h"
#include "axle/ui/Widget.h"

namespace axle {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);

    Texture* getTexture() const { return _texture.get(); }
    // Sets the picture and takes its size as the content size.
    void loadTexture(const std::string& path);

    std::string describe() const override;
    Draws draws() const override { return Draws::kItsBox; }

public:
    ImageView() = default;

private:
    RefPtr<Texture> _texture;
};

}  // namespace axle
