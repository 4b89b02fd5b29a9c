/*
 * Fills a push button's three picture slots through the shared texture cache and picks which one
 * to show from the widget's enabled, bright and highlighted state.
 */
#include "axle/ui/Button.h"

#include "axle/ui/TextureCache.h"

namespace axle {

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    TextureCache& cache = TextureCache::shared();
    changeDrawnBy([&] {
        _normal = cache.addImage(normal);
        _pressed = cache.addImage(pressed);
        _disabled = cache.addImage(disabled);
        // Without a normal picture the content size stays as it was.
        if (_normal) setContentSize(_normal->getSize());
    });
}

Texture* Button::getDisplayedTexture() const {
    // Tested before the highlight, so a disabled button shows its disabled picture even while
    // highlighted.
    if (!isEnabled() || !isBright()) return getDisabledTexture();
    return isHighlighted() ? getPressedTexture() : getNormalTexture();
}

std::string Button::describe() const { return "Button(" + getName() + ")"; }

}  // namespace axle
