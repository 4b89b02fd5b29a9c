/*
 * Turns touch, mouse and key events into a map of live contacts, each with the corner it is in,
 * and times how long two of them sit in opposite corners. observe() keeps the map current through
 * down(), move() and up(), while advance() reads it and adds up the time. Both sides share
 * _waitForRelease, which stops the counting until the map is empty again.
 */
#include "ChildLock.h"

#include <algorithm>
#include <iterator>

namespace vroomly::player {

void ChildLock::observe(const SDL_Event& event, int windowWidth, int windowHeight) {
    // SDL gives finger positions as shares of the window, 0 to 1, so they are scaled to pixels
    // before the corner test.
    auto fingerCorner = [&] {
        return cornerOf(event.tfinger.x * static_cast<float>(windowWidth),
                        event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight);
    };
    switch (event.type) {
        case SDL_FINGERDOWN:
            down(event.tfinger.fingerId, fingerCorner());
            break;
        case SDL_FINGERMOTION:
            move(event.tfinger.fingerId, fingerCorner());
            break;
        case SDL_FINGERUP:
            up(event.tfinger.fingerId);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as mouse events. Counting those would turn one finger
            // into two contacts.
            if (event.button.which != SDL_TOUCH_MOUSEID)
                down(kMouse, cornerOf(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                      windowWidth, windowHeight));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                move(kMouse, cornerOf(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                      windowWidth, windowHeight));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) up(kMouse);
            break;
        case SDL_KEYDOWN:
            // Any key but the two Ctrl keys enters the map with Corner::None, so it still counts
            // as a contact and spoils the hold.
            if (!event.key.repeat) down(kKeys + event.key.keysym.scancode, keyCorner(event.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            up(kKeys + event.key.keysym.scancode);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) forgetContacts();
            break;
        default:
            break;
    }
}

void ChildLock::forgetContacts() {
    _contacts.clear();
    _waitForRelease = false;
    _held = 0;
}

bool ChildLock::advance(double seconds) {
    if (_waitForRelease || !holdsOppositeCorners()) {
        _held = 0;
        return false;
    }
    _held += seconds;
    // The tolerance absorbs rounding in the sum: 180 steps of 1/60 s may end a hair under 3.
    if (_held + 1e-9 < kHoldSeconds) return false;
    _held = 0;
    _waitForRelease = true;
    return true;
}

void ChildLock::down(std::int64_t contact, Corner corner) {
    _contacts[contact] = corner;
    if (_contacts.size() > 2) _waitForRelease = true;
}

void ChildLock::move(std::int64_t contact, Corner corner) {
    auto it = _contacts.find(contact);
    // The mouse moves without a button down too; such a motion must not create a contact.
    if (it == _contacts.end()) return;
    // A finger that slides out of its corner, or into another, starts the hold over.
    if (it->second != corner) _held = 0;
    it->second = corner;
}

void ChildLock::up(std::int64_t contact) {
    // Erasing an id that is not in the map does nothing, so a lift that comes after
    // forgetContacts() needs no check.
    _contacts.erase(contact);
    if (_contacts.empty()) _waitForRelease = false;
}

ChildLock::Corner ChildLock::keyCorner(SDL_Scancode key) {
    if (key == SDL_SCANCODE_LCTRL) return Corner::LeftCtrl;
    if (key == SDL_SCANCODE_RCTRL) return Corner::RightCtrl;
    return Corner::None;
}

ChildLock::Corner ChildLock::cornerOf(float x, float y, int width, int height) const {
    // In a 1920 by 1080 window the side is 0.12 * 1080 = 129.6, so whole x up to 129 is left and
    // from 1791 on is right.
    const float side = kCornerShare * static_cast<float>(std::min(width, height));
    const bool left = x < side, right = x >= static_cast<float>(width) - side;
    const bool top = y < side, bottom = y >= static_cast<float>(height) - side;
    if (top && left) return Corner::TopLeft;
    if (top && right) return Corner::TopRight;
    if (bottom && left) return Corner::BottomLeft;
    if (bottom && right) return Corner::BottomRight;
    return Corner::None;
}

ChildLock::Corner ChildLock::opposite(Corner corner) {
    switch (corner) {
        case Corner::TopLeft:
            return Corner::BottomRight;
        case Corner::BottomRight:
            return Corner::TopLeft;
        case Corner::TopRight:
            return Corner::BottomLeft;
        case Corner::BottomLeft:
            return Corner::TopRight;
        case Corner::LeftCtrl:
            return Corner::RightCtrl;
        case Corner::RightCtrl:
            return Corner::LeftCtrl;
        case Corner::None:
            break;
    }
    return Corner::None;
}

bool ChildLock::holdsOppositeCorners() const {
    if (_contacts.size() != 2) return false;
    const Corner a = _contacts.begin()->second, b = std::next(_contacts.begin())->second;
    // None must be ruled out first: opposite(None) is None, so two contacts in mid-window would
    // otherwise match.
    return a != Corner::None && b == opposite(a);
}

}  // namespace vroomly::player
