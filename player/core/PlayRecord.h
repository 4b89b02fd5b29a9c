#pragma once
// The record of a random player (the monkey, the child): a script that replays what it played.

#include <cstdio>
#include <string>

#include "axle/base/Geometry.h"

namespace axle {
class Node;
}

namespace vroomly::player {

// Opens `path` and writes the record's head: the replay command line, then the script followed to
// where the player took over (its byte-order mark dropped), so the record replays on its own.
// Null, with `error` set, when the file cannot be written.
std::FILE* openPlayRecord(const std::string& path, const std::string& player, unsigned seed, double epoch, int width,
                          int height, const std::string& followed, std::string& error);

// Tenths of a point and hundredths of a second keep a record readable.
std::string recordPoint(axle::Vec2 point);
std::string recordSeconds(double seconds);

// The node's content box in world space (no descendants): where a finger would land on it.
axle::Rect worldBox(const axle::Node* node);

}  // namespace vroomly::player
