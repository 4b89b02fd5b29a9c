#pragma once
// A level's progress as a row of stars on the panel "Panel": the level says how
// many (resetStars) and lights them one at a time, each with its light-up
// timeline from "GameMenuLayer/Star.csb" and the sound "stars" of the template
// "Star1". It only shows and counts; the level decides when it has won.

#include "audio/ComAudioEffectWrapper.h"
#include "axle/base/Ref.h"
#include "axle/core/Scene.h"

class StarsPanelLayer : public axle::Layer {
public:
    static constexpr const char* kStarFile = "GameMenuLayer/Star.csb";

    StarsPanelLayer() = default;
    bool init() override;
    // Reads the templates' places, hides them and forgets every star.
    void onEnter() override;

    // Lays out n new unlit stars, resizing the panel to keep its margins. The lit count
    // stays, so after a second call lighting goes on where it was.
    void resetStars(int count);
    // Lights the next unlit star and plays the star sound; nothing when all are lit.
    void lightNextStar();
    int getLightedStarsCount() const { return _litCount; }

    axle::Node* getPanel() const { return _panel; }
    const axle::RefVector<axle::Node>& getStars() const { return _stars; }

private:
    float _starSpacing = 0;
    float _firstStarY = 0;
    float _firstStarX = 0;
    int _litCount = 0;
    axle::Node* _panel = nullptr;
    axle::RefVector<axle::Node> _stars;
    ComAudioEffectWrapper _starSound;
};
