#pragma once
// A two-state box. A release inside after a press toggles it and reports
// selected (0) or unselected (1), after the widget's own ended event. Setting
// the state from code reports nothing.

#include <functional>
#include <string>

#include "axle/ui/Texture.h"
#include "axle/ui/Widget.h"

namespace axle {

class CheckBox : public Widget {
public:
    enum class EventType { Selected = 0, Unselected = 1 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& box, const std::string& mark);
    bool init() override;
    bool isTarget() const override { return true; }

    // The box picture (sets the content size) and the check mark shown while selected.
    void loadTextures(const std::string& box, const std::string& mark);
    Texture* getBoxTexture() const { return _box.get(); }
    Texture* getMarkTexture() const { return _mark.get(); }

    bool isSelected() const { return _selected; }
    void setSelected(bool selected) { changeDrawn(_selected, selected); }
    // One handler per check box; a new one replaces the old.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    std::string describe() const override;
    Draws draws() const override { return Draws::kItsBox; }

public:
    CheckBox() = default;

protected:
    void onReleasedInside() override;

private:
    RefPtr<Texture> _box, _mark;
    EventCallback _eventCallback;
    bool _selected = false;
};

}  // namespace axle
