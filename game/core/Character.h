#pragma once
// The characters of the levels live: each breathes while it waits and answers a child's
// touch with a little squash and its sound (none while sound is off). A character is found
// by its node name ("Raccoon", "Driver") anywhere in a scene; the touch does not swallow,
// so whatever lies under a character still gets the touch too.

namespace axle {
class Node;
}

class Character {
public:
    Character() = delete;

    // Brings every known character below `root` to life; called once when a scene enters.
    static void bringAllToLife(axle::Node* root);

    // The action tags of the motions, so a level or a test can find them.
    static constexpr int kBreathTag = 0x6272;
    static constexpr int kAnswerTag = 0x616e;
};
