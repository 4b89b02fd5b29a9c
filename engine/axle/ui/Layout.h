#pragma once
// A panel: a widget that holds other nodes at the positions they are given,
// optionally clipping them to its own rectangle, with an optional fill colour
// and an optional picture stretched over it in nine slices, so it keeps its
// corners whatever the panel's size.
// Not touch-enabled unless asked, so it does not block what lies beneath.

#include "axle/ui/Texture.h"
#include "axle/ui/Widget.h"

namespace axle {

class Layout : public Widget {
public:
    static Layout* create();

    bool isClippingEnabled() const { return _clipping; }
    void setClippingEnabled(bool enabled) { changeDrawn(_clipping, enabled); }
    bool clipsChildren() const override { return _clipping; }

    // Transparent (alpha 0) by default.
    const Color4B& getBackgroundColor() const { return _background; }
    void setBackgroundColor(const Color4B& color) { changeDrawn(_background, color); }

    // Drawn over the fill. The insets (points of the picture, the same on both sides of an
    // axis) mark the corners, which keep their size; the edges and the middle stretch.
    Texture* getBackgroundImage() const { return _image.get(); }
    void setBackgroundImage(Texture* picture) {
        changeDrawnBy([&] { _image = picture; });
    }
    const Size& getBackgroundCapInsets() const { return _capInsets; }
    void setBackgroundCapInsets(const Size& insets) { changeDrawn(_capInsets, insets); }

    std::string describe() const override;
    Draws draws() const override { return Draws::kItsBox; }

public:
    Layout() = default;

private:
    bool _clipping = false;
    Color4B _background{0, 0, 0, 0};
    RefPtr<Texture> _image;
    Size _capInsets;
};

}  // namespace axle
