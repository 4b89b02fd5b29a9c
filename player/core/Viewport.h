#pragma once
// How design points land on output pixels: the view's scale, centred in the
// output, y flipped (design origin bottom-left, pixel origin top-left).

#include "axle/base/Geometry.h"
#include "axle/core/Engine.h"

namespace vroomly::player {

struct Viewport {
    axle::AffineTransform toPixels;

    // The engine's current view mapped onto an output of that many pixels.
    static Viewport current(int outputWidth, int outputHeight) {
        axle::Engine* engine = axle::Engine::getInstance();
        float sx = 1, sy = 1;
        axle::Size design = engine->getWinSize();
        if (axle::View* view = engine->getView()) {
            axle::Size frame = view->getFrameSize();
            // The output may be denser than the frame (high-density displays).
            float density = frame.width > 0 ? static_cast<float>(outputWidth) / frame.width : 1.0f;
            sx = view->getScaleX() * density;
            sy = view->getScaleY() * density;
        }
        float offsetX = (static_cast<float>(outputWidth) - design.width * sx) / 2;
        float offsetY = (static_cast<float>(outputHeight) - design.height * sy) / 2;
        return {axle::AffineTransform{sx, 0, 0, -sy, offsetX, static_cast<float>(outputHeight) - offsetY}};
    }

    axle::Vec2 toDesign(axle::Vec2 pixel) const { return toPixels.inverted().apply(pixel); }
    // Pixels per design point, vertically (text and line sizes).
    float scale() const { return -toPixels.d; }
};

}  // namespace vroomly::player
