#pragma once
// The grown-up's play-time choice, shown past the sum gate over whatever scene runs: off or a
// number of minutes, each a clock face filled that far. From the settings panel a choice sets
// the minutes a day; from the goodnight scene it adds that many minutes today ("Off" switches
// the limit off), and a moon button ends the game for the day.
//
// Content: "Shared/PlayTimeLayer.csb" with a child "BG" holding the buttons "Off" and
// "Minutes10" ... "Minutes60" (each with captions "Label" + language suffix), "BtnClose",
// "BtnQuit", the picture "Selected" (moved onto the current choice) and the captions
// "DayCaption" and "MoreCaption" + language suffix.

#include <functional>
#include <string>

#include "axle/core/Scene.h"

namespace axle {
class EventListenerTouchOneByOne;
}

class PlayTimeLayer : public axle::ColorLayer {
public:
    static constexpr const char* kFile = "Shared/PlayTimeLayer.csb";
    // Above the sum gate.
    static constexpr int kZOrder = 10001;

    enum class Mode { Day, Tonight };

    PlayTimeLayer() = default;
    ~PlayTimeLayer() override;

    // Shows the choice over the running scene. `chosen` runs after a choice was made and the
    // layer closed; `quit` (Tonight only) after the moon button. False when it cannot show.
    static bool show(Mode mode, std::function<void()> chosen, std::function<void()> quit = {});
    // The layer over the running scene, shown or not; null when none was made there.
    static PlayTimeLayer* find();
    // Whether the choice shows over the running scene (play time does not count then).
    static bool isShown();

    bool init() override;
    void onEnter() override;
    void close();

    // What the button named `name` stands for: minutes, 0 for "Off", -1 for no choice.
    static int minutesOf(const std::string& name);

private:
    void setUp(Mode mode, std::function<void()> chosen, std::function<void()> quit);
    void choose(int minutes);

    Mode _mode = Mode::Day;
    std::function<void()> _chosen;
    std::function<void()> _quit;
    axle::EventListenerTouchOneByOne* _blocker = nullptr;  // retained while set
    bool _wired = false;
};
