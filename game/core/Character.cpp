#include "core/Character.h"

#include <string>
#include <vector>

#include "audio/NamedSound.h"
#include "axle/actions/Actions.h"
#include "axle/core/Node.h"
#include "axle/input/Touch.h"
#include "core/AUtils.h"

namespace {

// Who lives, which of its nodes breathes and squashes ("" for the character itself) and the
// sound a touch starts. Santa is not here: his level has his own idle and laugh timelines.
struct Kind {
    const char* name;
    const char* picture;
    const char* sound;
};

constexpr Kind kKinds[] = {
    {"Raccoon", "Figure", "hello"},
    {"Driver", "", "hello"},
};

axle::Node* pictureOf(axle::Node* character, const Kind& kind) {
    if (!*kind.picture) return character;
    return character->getChildByName(kind.picture);
}

// Both motions work from the picture's scale at rest, taken once, so touches in the middle
// of a breath never leave it a little bigger each time.
void breathe(axle::Node* picture, axle::Vec2 rest) {
    auto* in = axle::EaseSineInOut::create(axle::ScaleTo::create(1.3f, rest.x * 0.99f, rest.y * 1.035f));
    auto* out = axle::EaseSineInOut::create(axle::ScaleTo::create(1.3f, rest.x, rest.y));
    auto* breath = axle::RepeatForever::create(axle::Sequence::create(in, out));
    breath->setTag(Character::kBreathTag);
    picture->runAction(breath);
}

void answer(axle::Node* character, axle::Node* picture, axle::Vec2 rest, const char* sound) {
    if (picture->getActionByTag(Character::kAnswerTag)) return;
    startNamedSound(character, sound);
    picture->stopActionByTag(Character::kBreathTag);
    auto* squash = axle::Sequence::create(axle::ScaleTo::create(0.08f, rest.x * 1.1f, rest.y * 0.88f),
                                          axle::EaseElasticOut::create(axle::ScaleTo::create(0.5f, rest.x, rest.y)),
                                          axle::CallFunc::create([picture, rest] { breathe(picture, rest); }));
    squash->setTag(Character::kAnswerTag);
    picture->runAction(squash);
}

void bringToLife(axle::Node* character, const Kind& kind) {
    axle::Node* picture = pictureOf(character, kind);
    if (!picture) return;
    const axle::Vec2 rest(picture->getScaleX(), picture->getScaleY());
    breathe(picture, rest);
    const char* sound = kind.sound;
    AUtils::listenForTouches(
        picture,
        [character, picture, rest, sound](axle::Touch* touch) {
            if (!picture->isVisibleInTree()) return false;
            if (!AUtils::touchArea(picture).containsPoint(touch->getLocation())) return false;
            answer(character, picture, rest, sound);
            return false;
        },
        nullptr, nullptr);
}

void collect(axle::Node* node, std::vector<std::pair<axle::Node*, const Kind*>>& found) {
    for (const Kind& kind : kKinds)
        if (node->getName() == kind.name) found.emplace_back(node, &kind);
    for (axle::Node* child : node->getChildren()) collect(child, found);
}

}  // namespace

void Character::bringAllToLife(axle::Node* root) {
    if (!root) return;
    std::vector<std::pair<axle::Node*, const Kind*>> found;
    collect(root, found);
    for (auto& [node, kind] : found) bringToLife(node, *kind);
}
