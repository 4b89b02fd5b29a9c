#pragma once
// One named effect of an AComAudioManager.

#include <string>

struct AudioEffectEntry {
    // The sound last started for this entry; all bits set until loading completes.
    unsigned soundId = ~0u;
    // The lookup name, also the name of the child node and of its audio component.
    std::string name;
    // The sound file taken from the audio component.
    std::string file;
};
