/*
 * Builds a touch-enabled two-state box whose release handler flips the state first and then tells
 * the listener, which can therefore already read the new value.
 */
#include "axle/ui/CheckBox.h"

#include "axle/ui/TextureCache.h"

namespace axle {

CheckBox* CheckBox::create() { return makeAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& box, const std::string& mark) {
    CheckBox* checkBox = create();
    if (checkBox) checkBox->loadTextures(box, mark);
    return checkBox;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& mark) {
    changeDrawnBy([&] {
        _box = TextureCache::shared().addImage(box);
        _mark = TextureCache::shared().addImage(mark);
        if (_box) setContentSize(_box->getSize());
    });
}

void CheckBox::onReleasedInside() {
    changeDrawn(_selected, !_selected);
    if (!_eventCallback) return;
    // The handler may drop the last other reference to this box, so one is held until the call
    // returns.
    RefPtr<CheckBox> keep(this);
    // Called through a copy, because the handler may replace _eventCallback while it runs.
    EventCallback callback = _eventCallback;
    callback(this, _selected ? EventType::Selected : EventType::Unselected);
}

std::string CheckBox::describe() const { return "CheckBox(" + getName() + ")"; }

}  // namespace axle
