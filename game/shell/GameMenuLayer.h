#pragma once
// The overlay of every level: "BtnHome" goes to a new menu, "BtnReload" opens the
// level again, "BtnNext" the next level, and the check box "BtnMusic" is the
// sound switch (selected = sound off). Home and next first show a full-screen ad
// when more than 60 s have passed since the last one ("timeFromLastAds").
// Buttons act on the lifted finger only, with the menu's click (sound "btn"); so does the
// switch when it turns sound on.

#include <optional>
#include <vector>

#include "axle/core/Scene.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/Widget.h"

namespace axle {
class Button;
}

class GameMenuLayer : public axle::Layer {
public:
    GameMenuLayer() = default;
    bool init() override;
    // Finds the four controls, shows the sound switch and wires the handlers.
    void onEnter() override;
    // The screen changed: the buttons fit a finger on the new one.
    void onLayout() override;

    // Between the touch areas of two buttons that do different things, and the least margin
    // to the screen's top edge a grown button keeps.
    static constexpr float kMinGap = 30;
    static constexpr float kLeastEdge = 6;

private:
    // Each control's margins and scale as its file gave them, before any growth.
    struct AsMade {
        axle::Widget* control;
        std::optional<float> left, right, top;
        float scaleX, scaleY;
    };
    void rememberAsMade();
    void fitToFinger();
    static void onHome(axle::Ref* sender, axle::Widget::TouchEventType type);
    static void onReload(axle::Ref* sender, axle::Widget::TouchEventType type);
    static void onNext(axle::Ref* sender, axle::Widget::TouchEventType type);
    static void onMusic(axle::Ref* sender, axle::CheckBox::EventType type);
    // The click of the layer holding `control`; nobody owns it, so it plays on as the scene goes.
    static void click(axle::Ref* control);

    axle::Button* _homeButton = nullptr;
    axle::Button* _reloadButton = nullptr;
    axle::Button* _nextButton = nullptr;
    axle::CheckBox* _musicSwitch = nullptr;
    std::vector<AsMade> _asMade;
};
