#pragma once
// The more-games button of the menu: the button for the device language opens the
// ad service's more-games page, beside a picture that changes every 7 s. Store
// builds for the children's category (VROOMLY_CHILDREN_CATEGORY) put the sum gate
// before the page, as the rating button has it. Where links out are not offered (the
// desktop player's lock) it stays hidden.
//
// Expects a child "images" holding the pictures to cycle, and the buttons
// "btnAdsRU" and "btnAdsEN".

#include "axle/core/Scene.h"

class MoreGamesBtn : public axle::Layer {
public:
    static constexpr float kPictureSeconds = 7.0f;
#ifdef VROOMLY_CHILDREN_CATEGORY
    static constexpr bool kChildrenCategoryBuild = true;
#else
    static constexpr bool kChildrenCategoryBuild = false;
#endif
    // Whether a tap asks the sum gate first; the build's switch, which tests may flip.
    static inline bool _gateFirst = kChildrenCategoryBuild;

    MoreGamesBtn() = default;

    void onEnter() override;
    // Hides every picture of "images", then shows one picked by the 48-bit generator.
    void showNextBtn(float elapsed);
};
