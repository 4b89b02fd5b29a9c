#pragma once
// The ice-cream level on the shipped content, with the readers start-up registers:
// the van scene, the eating scene, and the steps a child takes through the eating.
// Places are in world points.

#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

namespace axle {
class Button;
class Sprite;
}  // namespace axle

class IcecreamCarScene;
class IcecreamScene;

namespace vroomly::testing {

class IcecreamTest : public ShippedContentTest {
protected:
    // "IcecreamCarIn" and "RolletUp".
    static constexpr int kArrivalFrames = 180;
    static constexpr int kRolletFrames = 60;

    void SetUp() override;

    IcecreamScene* startVan();
    IcecreamScene* van() const;
    IcecreamCarScene* startEating();
    IcecreamCarScene* eating() const;

    std::vector<axle::Button*> creamButtons() const;
    // Frames until the cream buttons take presses (cones in, 5 s hint).
    void waitForCreamButtons();
    // Presses the cream button, as a finger does: down and up on its tap.
    void pressCream(axle::Button* button);
    // From the start: every scoop filled and the napkin off the topping panel.
    void fillAllScoops();
    // Drags the panel's topping (the sprite named `topping`) and lets it go at `to`.
    void dragTopping(const std::string& topping, axle::Vec2 to);
    // One topping on each scoop: three stars and the eat button.
    void decorateAllScoops();
    // Presses the eat button and waits for the spoon to be ready.
    void bringTheSpoon();
    // Drags the spoon from its rest onto `to`, lifts the finger there and waits until it is back.
    void biteAt(axle::Vec2 to);

    // The ice of the n-th filled scoop and its centre.
    axle::Sprite* ice(std::size_t n) const;
    axle::Vec2 iceCentre(std::size_t n) const;
    axle::Sprite* spoon() const;
    int litStars() const;
    // Times the sound file was started since the test began.
    int plays(const std::string& file) const;
};

}  // namespace vroomly::testing
