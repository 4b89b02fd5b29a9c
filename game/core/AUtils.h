#pragma once
// Small helpers the scenes share: the language suffix of localised children, the
// platform name, the press animation of menu buttons, a node's world rectangle and
// its editor custom property. Static only.

#include <functional>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/ui/Widget.h"

namespace axle {
class ActionInstant;
class EventListenerTouchOneByOne;
class Node;
class Ref;
class Touch;
}  // namespace axle

class AUtils {
public:
    AUtils() = delete;

    // The device language's suffix: "RU", "DE", "FR", "ES", "IT", "PT", "PL", "UK", "TR", "ZH"
    // (simplified Chinese) or "JA"; "EN" for English and every other language.
    static std::string getLocalisationString();
    // Every suffix a localised child may carry, "EN" first.
    static const std::vector<std::string>& getLocalisationSuffixes();
    // `base` followed by the suffix above: the name of the child to show.
    static std::string getLocalisationString(const std::string& base);
    // `parent`'s child named by getLocalisationString(base), or the English one where the
    // scene file has none for the device language; null when neither is there.
    static axle::Node* findLocalisedChild(const axle::Node* parent, const std::string& base);
    // "Android": the key of the link table.
    static std::string getPlatformString();

    // The bounding box in the parent's space, both corners taken to world space; the
    // box itself when the node has no parent.
    static axle::Rect convertNodeToWorldSpaceRect(const axle::Node* node);
    // Where a finger answers for the node: its world rectangle grown to a finger's size
    // (axle/input/TouchArea.h).
    static axle::Rect touchArea(const axle::Node* node);
    // Of the nodes whose touch area holds the point, the one whose picture lies nearest it;
    // null when none does. Hidden nodes are passed over.
    static axle::Node* nearestTouched(const std::vector<axle::Node*>& nodes, const axle::Vec2& worldPoint);
    // The editor custom property of the node ("" when it carries none).
    static std::string readUserData(const axle::Node* node);

    // The press animation run on `sender` (a button): began grows it to 1.2; ended runs
    // `first`, springs back to 1.0 and runs `second`; cancelled only springs back.
    // Both actions must be given.
    static void btnAnimation(axle::Ref* sender, axle::Widget::TouchEventType type, axle::ActionInstant* first,
                             axle::ActionInstant* second);

    // A one-by-one touch listener on `target` at scene-graph priority that does not swallow;
    // a touch the system cancels (a call, the app sent away) ends like a lifted one, so no drag
    // or spray is left hanging. The dispatcher holds the listener while it is registered.
    static axle::EventListenerTouchOneByOne* listenForTouches(axle::Node* target,
                                                              std::function<bool(axle::Touch*)> began,
                                                              std::function<void(axle::Touch*)> moved,
                                                              std::function<void(axle::Touch*)> ended);
};
