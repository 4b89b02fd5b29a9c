#pragma once
// Reads and checks the shipped scene files ahead, one a frame while a scene idles (the menu),
// so that the frame opening a level builds its nodes from kept documents instead of parsing
// and checking its files first. Once per process; nothing is built and nothing shows.

namespace axle {
class Node;
}

class ScenePreloader {
public:
    // Runs on `host`'s scheduler until every file is read or the host leaves the stage.
    static void startOn(axle::Node* host);
    // Files read so far, of how many; the name of each, as a load asks for it.
    static int preloaded();
    static int total();
    static const char* file(int index);
};
