/*
 * Sets a small addition task and compares the typed number with the sum. Entering the scene wires
 * up the buttons and hides the panel, and each hide draws the next sum, so showing the panel only
 * reveals the one already waiting. Button events arrive at one handler, which edits the answer,
 * confirms it or shakes the panel. The labels keep the text as data while rows of pictures beside
 * them are what the child sees, so each text change must be followed by a redraw.
 */
#include "menu/CalculatorLayer.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/platform/Random.h"
#include "axle/scene/LayoutPass.h"
#include "axle/ui/Button.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/TextureCache.h"
#include "core/AUtils.h"

namespace {

// Serves both as the names of the digit buttons and as the text each one types.
constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Lets stopShaking find and stop the shake without touching other actions on the panel.
constexpr int kShakeTag = 0x5AE;
constexpr float kShakeReach = 16;
constexpr const char* kGlyphFolder = "MenuScene/";
// Width left for a character that has no picture, such as the spaces in "7 + 5 =".
constexpr float kGlyphSpace = 12;

}  // namespace

// A layer destroyed while shown gives its count back; otherwise isAnyShown would stay true for
// good. The release balances the retain in setTouches.
CalculatorLayer::~CalculatorLayer() {
    if (_isShown) --_shown;
    if (_blocker) _blocker->release();
}

bool CalculatorLayer::init() {
    if (!ColorLayer::init()) return false;
    axle::LayoutPass::fillScreen(this);
    axle::LayoutPass::apply(this);
    return true;
}

void CalculatorLayer::onEnter() {
    ColorLayer::onEnter();
    if (axle::Node* bg = background()) {
        if (axle::Node* caption = AUtils::findLocalisedChild(bg, "Caption")) caption->setVisible(true);
        // Has to be noted before the first hide, since stopShaking puts the panel back here.
        _restingPlace = bg->getPosition();
    }
    setupButtons();
    // Comes after setupButtons so that the blocker already exists when the layer's listeners are
    // paused. It also draws the first sum.
    HideCalculatorLayer();
}

void CalculatorLayer::onEnterTransitionDidFinish() {
    ColorLayer::onEnterTransitionDidFinish();
    setName("CalculatorLayer");
}

// Counts a layer once however often it is shown, which keeps the shared counter in step with the
// one decrement in the hide or the destructor.
void CalculatorLayer::ShowCalculatorLayer() {
    if (!_isShown) ++_shown;
    _isShown = true;
    setVisible(true);
    axle::Engine::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void CalculatorLayer::HideCalculatorLayer() {
    // The shake ends by drawing a new sum, so it is stopped before this hide draws its own, and
    // the panel is back in place for the next show.
    stopShaking();
    generateSample();
    if (_isShown) --_shown;
    _isShown = false;
    setVisible(false);
    axle::Engine::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void CalculatorLayer::SetConfirmCallback(std::function<void()> callback) { _confirmCallback = std::move(callback); }

void CalculatorLayer::setupButtons() {
    // Done before the check for "BG", so touches are held back even when the panel is absent.
    setTouches();
    axle::Node* bg = background();
    if (!bg) return;
    auto attach = [this, bg](const std::string& name) {
        if (auto* button = bg->getChildByName<axle::Button*>(name))
            button->addTouchEventListener(
                [this](axle::Ref* sender, axle::Widget::TouchEventType type) { btnMenuCallBack(sender, type); });
    };
    attach("BtnClose");
    attach("BtnOK");
    attach("BtnErase");
    for (const char* digit : kDigits) attach(digit);
}

void CalculatorLayer::setTouches() {
    // The menu re-enters only as a new instance, but a second entry must not stack blockers.
    if (_blocker) return;
    _blocker = axle::EventListenerTouchOneByOne::create();
    _blocker->retain();
    _blocker->setSwallowTouches(true);
    _blocker->onTouchBegan = [](axle::Touch*) { return true; };
    // Bound to this layer, so pausing and resuming the layer's listeners switches the blocker off
    // and on with the panel.
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_blocker, this);
}

void CalculatorLayer::generateSample() {
    if (axle::Text* answer = answerLabel()) answer->setString("");
    // No entry counts as 0, which can't match: the addends run from 2 to 9 inclusive, so the sum
    // lies between 4 and 18. Pressing "BtnOK" with nothing typed is therefore a wrong answer.
    _enteredNumber = 0;
    std::uniform_int_distribution<int> addend(2, 9);
    _firstAddend = addend(axle::Random::engine());
    _secondAddend = addend(axle::Random::engine());
    _sum = _firstAddend + _secondAddend;
    axle::Node* bg = background();
    if (auto* sample = bg ? bg->getChildByName<axle::Text*>("SampleLb") : nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%i + %i =", _firstAddend, _secondAddend);
        sample->setString(text);
        showInPictures(sample);
    }
    if (axle::Text* answer = answerLabel()) showInPictures(answer);
}

void CalculatorLayer::showInput(const std::string& digit) {
    axle::Text* answer = answerLabel();
    if (!answer) return;
    std::string text = answer->getString().empty() ? digit : answer->getString() + digit;
    // Two digits are enough for the largest sum, 18. A third leaves both the text and the number
    // as they were: after "12", a "5" still means 12. A leading zero takes up a place but not
    // value, so "07" counts as 7.
    if (text.size() > 2) return;
    _enteredNumber = std::atoi(text.c_str());
    answer->setString(text);
    showInPictures(answer);
}

void CalculatorLayer::eraseLastDigit() {
    axle::Text* answer = answerLabel();
    if (!answer || answer->getString().empty()) return;
    std::string text = answer->getString();
    text.pop_back();
    // Erasing the only digit leaves an empty text, which atoi turns into 0, the same state as a
    // fresh sum.
    _enteredNumber = std::atoi(text.c_str());
    answer->setString(text);
    showInPictures(answer);
}

std::string CalculatorLayer::pictureOf(char c) {
    if (c >= '0' && c <= '9') return std::string(kGlyphFolder) + "sum_" + c + ".png";
    if (c == '+') return std::string(kGlyphFolder) + "sum_plus.png";
    if (c == '=') return std::string(kGlyphFolder) + "sum_equals.png";
    return "";
}

// Stops at the first picture that doesn't load, has no size or has no file path, so only one name
// is reported even if several are absent.
std::string CalculatorLayer::missingPicture() const {
    for (char c : std::string("0123456789+=")) {
        axle::Texture* texture = axle::TextureCache::shared().addImage(pictureOf(c));
        if (!texture || !texture->hasSize() || texture->getFullPath().empty()) return pictureOf(c);
    }
    return "";
}

void CalculatorLayer::showInPictures(axle::Text* label) {
    axle::Node* parent = label->getParent();
    if (!parent) return;
    const std::string name = label->getName() + "Pictures";
    // The row is found again by its name and refilled, so repeated calls don't pile up rows. An
    // empty text simply leaves it empty.
    axle::Node* row = parent->getChildByName(name);
    if (!row) {
        row = axle::Node::create();
        row->setName(name);
        parent->addChild(row, label->getLocalZOrder());
    }
    row->removeAllChildren();
    row->setPosition(label->getPosition());
    // Running width of the row: glyphs are set left to right from 0, then all are shifted left by
    // half the total. Two glyphs 40 wide start at 0 and 40, and end up at -40 and 0.
    float x = 0;
    for (char c : label->getString()) {
        const std::string picture = pictureOf(c);
        if (picture.empty()) {
            x += kGlyphSpace;
            continue;
        }
        axle::Sprite* glyph = axle::Sprite::create(picture);
        if (!glyph) continue;
        glyph->setAnchorPoint(axle::Vec2(0, 0.5f));
        glyph->setPosition(axle::Vec2(x, 0));
        x += glyph->getContentSize().width;
        row->addChild(glyph);
    }
    // Centred where the label was, as the label's own anchor put its text.
    for (axle::Node* glyph : row->getChildren()) glyph->setPositionX(glyph->getPositionX() - x / 2);
    label->setVisible(false);
}

bool CalculatorLayer::isNumber(const std::string& name) {
    for (const char* digit : kDigits)
        if (name == digit) return true;
    return false;
}

bool CalculatorLayer::isRightAnswer() const { return _enteredNumber == _sum; }

void CalculatorLayer::btnMenuCallBack(axle::Ref* sender, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    auto* button = dynamic_cast<axle::Node*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == "BtnClose") {
        HideCalculatorLayer();
    } else if (name == "BtnOK") {
        if (isRightAnswer()) {
            // Runs while the layer still counts as shown, and the hide after it uses this object,
            // so the callback must leave the layer alive.
            if (_confirmCallback) _confirmCallback();
            HideCalculatorLayer();
        } else {
            startNamedSound(this, "wrong");
            shakeThenNewSum();
        }
    } else if (name == "BtnErase") {
        eraseLastDigit();
    } else if (isNumber(name)) {
        showInput(name);
    }
}

void CalculatorLayer::shakeThenNewSum() {
    axle::Node* bg = background();
    if (!bg) {
        generateSample();
        return;
    }
    // A second wrong answer during a shake starts again from the resting place; moving on from the
    // displaced position would leave the panel off centre.
    stopShaking();
    // The moves take 1, 2, 2 and 1 of six steps, 0.06 s each. Their offsets of -16, +32, -32 and
    // +16 add up to 0, so the panel ends where it began, and only then does the sum change.
    const float step = kShakeSeconds / 6;
    const axle::Vec2 reach(kShakeReach, 0);
    auto* shake = axle::Sequence::create(axle::MoveBy::create(step, -reach), axle::MoveBy::create(2 * step, reach * 2),
                                         axle::MoveBy::create(2 * step, reach * -2), axle::MoveBy::create(step, reach),
                                         axle::CallFunc::create([this] { generateSample(); }));
    shake->setTag(kShakeTag);
    bg->runAction(shake);
}

void CalculatorLayer::stopShaking() {
    axle::Node* bg = background();
    // Without a running shake the position is left alone.
    if (!bg || !bg->getActionByTag(kShakeTag)) return;
    bg->stopActionByTag(kShakeTag);
    bg->setPosition(_restingPlace);
}

axle::Node* CalculatorLayer::background() const { return getChildByName("BG"); }

axle::Text* CalculatorLayer::answerLabel() const {
    axle::Node* bg = background();
    axle::Node* answer = bg ? bg->getChildByName("Answer") : nullptr;
    return answer ? answer->getChildByName<axle::Text*>("AnswerLb") : nullptr;
}
