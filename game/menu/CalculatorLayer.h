#pragma once
// The parental gate: a sum of two numbers from 2 to 9 and a digit pad. Its confirm
// action runs only when the number typed equals the sum. While shown it swallows
// every touch that its own buttons do not take; every hide prepares a new sum. A wrong
// answer sounds "wrong" and shakes the panel for kShakeSeconds before the new sum shows;
// "BtnErase" takes back the last digit typed.
//
// Expects a child "BG" holding the buttons "BtnClose", "BtnOK" and "0" to "9", the
// text "SampleLb", and "Answer" holding the text "AnswerLb"; the caption "Caption"
// followed by "RU" or "EN" in "BG", if there, is shown in the device's language. The
// button "BtnErase" in "BG" and the sound "wrong" are optional.

#include <functional>
#include <string>

#include "axle/core/Scene.h"
#include "axle/ui/Widget.h"

namespace axle {
class EventListenerTouchOneByOne;
class Text;
}  // namespace axle

class CalculatorLayer : public axle::ColorLayer {
public:
    static constexpr float kShakeSeconds = 0.36f;

    CalculatorLayer() = default;
    ~CalculatorLayer() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void ShowCalculatorLayer();
    // Whether any gate shows (play time does not count then).
    static bool isAnyShown() { return _shown > 0; }
    // A new sum, then hidden with the blocker paused.
    void HideCalculatorLayer();
    // Replaces any earlier action.
    void SetConfirmCallback(std::function<void()> callback);

    void setupButtons();
    void setTouches();
    // Clears the input and draws two new addends from the engine's shared random engine.
    void generateSample();
    // Appends a digit; a third one is ignored.
    void showInput(const std::string& digit);
    // Takes back the last digit typed (nothing when none is).
    void eraseLastDigit();
    static bool isNumber(const std::string& name);
    bool isRightAnswer() const;
    // "" when every picture the sum and the typed digits are drawn from is there; else which is not.
    std::string missingPicture() const;
    // The pictures a character of the sum is drawn from ("" for a space).
    static std::string pictureOf(char c);
    void btnMenuCallBack(axle::Ref* sender, axle::Widget::TouchEventType type);

private:
    axle::Node* background() const;
    axle::Text* answerLabel() const;
    // Draws the label's text from the gate's own pictures in its place (the label itself hidden),
    // so that no missing font can blank the sum or the answer.
    static void showInPictures(axle::Text* label);
    void shakeThenNewSum();
    void stopShaking();

    static inline int _shown = 0;
    bool _isShown = false;
    int _firstAddend = 0;
    int _secondAddend = 0;
    int _sum = 0;
    int _enteredNumber = 0;
    std::function<void()> _confirmCallback;
    axle::Vec2 _restingPlace;                              // where "BG" stands while not shaking
    axle::EventListenerTouchOneByOne* _blocker = nullptr;  // retained while set
};
