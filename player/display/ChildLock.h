#pragma once
// The way out of the player's child lock (--kiosk): two fingers held in two
// opposite corners of the window for 3 s, and nothing else touching. A palm or a
// whole hand makes more than two contacts; once it has, the lock waits until every
// contact has lifted before a hold can count again. The mouse is one contact. On a
// machine without a touch screen the two Ctrl keys, the keyboard's own far ends,
// held with no other key, stand for the two corners. The lock only watches: touches
// reach the game as usual.

#include <SDL.h>

#include <cstdint>
#include <map>

namespace vroomly::player {

class ChildLock {
public:
    static constexpr double kHoldSeconds = 3.0;
    // A corner is a square whose side is this share of the window's shorter side.
    static constexpr float kCornerShare = 0.12f;

    // Follows the finger and mouse events of a window of that size in pixels.
    void observe(const SDL_Event& event, int windowWidth, int windowHeight);
    // Every contact gone (the app went away, its touches were cancelled, or the window lost
    // the keyboard and will not see the keys lift).
    void forgetContacts();
    // Counts `seconds` of holding; true once per hold, when it has lasted kHoldSeconds.
    bool advance(double seconds);

private:
    enum class Corner { None, TopLeft, TopRight, BottomLeft, BottomRight, LeftCtrl, RightCtrl };
    static constexpr std::int64_t kMouse = INT64_MIN;
    static constexpr std::int64_t kKeys = INT64_MIN + 1;  // + the key's scancode

    void down(std::int64_t contact, Corner corner);
    void move(std::int64_t contact, Corner corner);
    void up(std::int64_t contact);
    Corner cornerOf(float x, float y, int width, int height) const;
    static Corner keyCorner(SDL_Scancode key);
    static Corner opposite(Corner corner);
    bool holdsOppositeCorners() const;

    std::map<std::int64_t, Corner> _contacts;
    bool _waitForRelease = false;  // a palm came down, or a hold has just been counted
    double _held = 0;
};

}  // namespace vroomly::player
