#pragma once
// Loads scene files: a node tree and its timeline, in the JSON format of
// docs/scene-format.md.
//
// Names: the game asks for files by the names it has always used
// ("TaxiScene.csb", "GameMenuLayer/Star.csb"). A trailing ".csb" is replaced by
// ".json" and the result is looked up through the resource search paths; any
// other name is looked up as given.
//
// Each file is read and checked once and kept for the life of the process
// (clearCache() forgets them). A file that cannot be read, is not valid JSON,
// breaks the format, or nests a missing file or itself gives one error line in
// the log naming the file and the place, and no node. So does a file nesting
// nodes deeper than kMaxNodeDepth, or a chain of more than kMaxNestedFiles files
// nested in one another, more than kMaxNodes nodes, a number beyond a float, a
// position, size, scale or rotation beyond the bounds a scene can use (a root's or a
// layer's scale of 0 among them; docs/scene-format.md), or pictures that would take
// more than kMaxPictureBytes decoded.

#include <cstddef>
#include <cstdint>
#include <string>

namespace axle {

class Node;
class Timeline;

class SceneReader {
public:
    static constexpr int kMaxNodeDepth = 64;
    static constexpr std::size_t kMaxNestedFiles = 16;
    static constexpr std::size_t kMaxNodes = 20000;  // in one file, its own nodes only
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    // Pictures one load may ask for, as decoded (4 bytes a pixel), nested files included.
    static constexpr std::uint64_t kMaxPictureBytes = 256ull << 20;

    // The file name a requested name maps to ("A/B.csb" -> "A/B.json").
    static std::string sceneFileName(const std::string& requested);

    // The file's root node with its whole tree, autoreleased; null on error.
    // Custom classes are built by their registered readers while the tree is built,
    // so a reader registered by a node's initialisation serves that node's children.
    // Nested instances have their own timelines running from the start, which keeps
    // them alive until removed with clean-up: call cleanup() on a tree that is
    // dropped without ever being put in the scene.
    static Node* createNodeWithFile(const std::string& file);
    // A fresh timeline of the file (empty when the file has none), autoreleased; null on error.
    static Timeline* createTimeline(const std::string& file);

    // Reads and checks the file into the kept documents without building anything, so that a
    // later load of it starts from there. False when it is missing or broken; that is logged
    // when a load asks for it.
    static bool preloadFile(const std::string& file);
    static void clearCache();
};

}  // namespace axle
