/*
 * Loads a picture through the shared texture cache and sizes the widget to it.
 */
#include "axle/ui/ImageView.h"

#include "axle/ui/TextureCache.h"

namespace axle {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view) view->loadTexture(path);
    return view;
}

void ImageView::loadTexture(const std::string& path) {
    changeDrawnBy([&] {
        _texture = TextureCache::shared().addImage(path);
        // With no texture the previous content size stays, though the old picture has already been
        // let go.
        if (_texture) setContentSize(_texture->getSize());
    });
}

std::string ImageView::describe() const { return "ImageView(" + getName() + ")"; }

}  // namespace axle
