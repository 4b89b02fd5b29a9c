#pragma once
// A panel: a widget that holds other nodes at the positions they are given,
// optionally clipping them to its own rectangle, with an optional fill colour.
// Not touch-enabled unless asked, so it does not block what lies beneath.

#include "axle/ui/Widget.h"

namespace axle {

class Layout : public Widget {
public:
    static Layout* create();

    bool isClippingEnabled() const { return _clipping; }
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool clipsChildren() const override { return _clipping; }

    // Transparent (alpha 0) by default.
    const Color4B& getBackgroundColor() const { return _background; }
    void setBackgroundColor(const Color4B& color) { _background = color; }

    std::string describe() const override;

public:
    Layout() = default;

private:
    bool _clipping = false;
    Color4B _background{0, 0, 0, 0};
};

}  // namespace axle
