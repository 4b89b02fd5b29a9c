/*
 * Turns a JSON scene file into a tree of nodes and a timeline. A requested name is resolved to a
 * path, parsed under a guard that counts values as they arrive, checked key by key against tables
 * of node kinds, and kept in a process-wide cache. A builder then walks the checked records and
 * makes the nodes, opening nested files by the same route, so it can take the shape of a record as
 * given. A problem found on the way is thrown as one worded error, which the public functions
 * catch and turn into null or false. Timelines of nested files start last, once the whole tree
 * stands.
 */
#include "axle/scene/SceneReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "axle/core/Scene.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/scene/AudioComponent.h"
#include "axle/scene/ExtensionData.h"
#include "axle/scene/LayoutRule.h"
#include "axle/scene/NodeReader.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/RecordValues.h"
#include "axle/scene/SceneInstance.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/TextureCache.h"

namespace axle {
namespace {

using nlohmann::json;

// A fully worded error line; thrown to the top of a load.
struct SceneError {
    std::string text;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A value for a message, never longer than a short line: a long or nested one is named by its type.
std::string brief(const nlohmann::json& v) {
    if (v.is_structured()) return v.is_array() ? "a list" : "an object";
    // The replace handler puts a substitute character for bytes that are not valid UTF-8; the
    // default handler would throw from inside the making of an error message.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A text of 41 bytes becomes its first 37 and three dots, 40 in all; one of exactly 40 is kept
    // whole.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Bounds of what the engine carries: coordinates in points, scales as factors.
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxAnchor = 100;
constexpr double kMaxScale = 10000;
constexpr double kMinScale = 1e-4;  // a node's scale is 0 (hidden) or at least this
// The narrower range for a file's root and for layers. Being above kMinScale, it also makes
// isScaleFactor refuse zero for them.
constexpr double kMinRootScale = 0.01;
constexpr double kMaxRootScale = 100;
constexpr double kMaxRotation = 1e6;
constexpr double kMaxFontSize = 1000;

// Both ends count as inside. Anything that is not a number gives false, so callers need no type
// test of their own before asking.
bool within(const nlohmann::json& v, double low, double high) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= low && d <= high;
}

bool isBoundedVec2(const nlohmann::json& v, double low, double high) {
    return record::isVec2(v) && within(v[0], low, high) && within(v[1], low, high);
}

// The sign is dropped first, so a mirrored node passes: -0.5 is measured as 0.5. Zero is let
// through only when the caller's lower bound is no higher than kMinScale: with 0.0001 a scale of 0
// passes, with 0.01 it does not.
bool isScaleFactor(const nlohmann::json& v, double smallest, double largest) {
    if (!v.is_number()) return false;
    const double d = std::abs(v.get<double>());
    return (d == 0 && smallest <= kMinScale) || (d >= smallest && d <= largest);
}

// One number stands for both axes; a pair is checked axis by axis, so [0, 1] passes for an
// ordinary node and fails for a layer.
bool isScale(const nlohmann::json& v, double smallest, double largest) {
    if (v.is_number()) return isScaleFactor(v, smallest, largest);
    return record::isVec2(v) && isScaleFactor(v[0], smallest, largest) && isScaleFactor(v[1], smallest, largest);
}

// "scene file "B.csb" (nested in "A.csb"): root.children[1]: message"
std::string errorText(const std::vector<std::string>& files, const std::string& place, const std::string& message) {
    std::string text = "scene file " + inQuotes(files.back());
    if (files.size() > 1) {
        text += " (nested in ";
        // The chain runs from the outermost file to the innermost, and this loop goes backwards
        // from the last but one. For A, B, C the index takes 1 and then 0, which gives "C" (nested
        // in "B" in "A").
        for (std::size_t i = files.size() - 1; i-- > 0;) text += inQuotes(files[i]) + (i ? " in " : "");
        text += ")";
    }
    if (!place.empty()) text += ": " + place;
    return text + ": " + message;
}

// ---- The format: kinds and the keys each accepts ----

enum class Kind {
    Node,
    Layer,
    ColorLayer,
    Sprite,
    ImageView,
    Text,
    Button,
    CheckBox,
    Panel,
    PageView,
    ScrollView,
    Particle,
    ClippingNode,
    Instance
};

// Each value names a shape that Validator::value tests. Record and Records lead back into
// Validator::node, so the keys marked with them are where nested nodes get counted and checked. A
// value added here needs its own case there.
enum class Check {
    String,
    Bool,
    Int,
    Number,
    NonNegative,
    Byte,
    Vec2,
    Anchor,
    Size,
    Scale,
    Rotation,
    FontSize,
    Color3,
    Color4,
    Records,
    Record,
    Components,
    Layout,
    Direction,
    PositionType
};

struct KeySpec {
    const char* key;
    Check check;
};

// Accepted for every kind, with the exceptions in instanceRefuses. "class" and "base" are listed
// although checkNode deals with them beforehand, because its key loop refuses whatever it finds in
// no table.
const std::vector<KeySpec> kStandardKeys = {
    {"class", Check::String},
    {"base", Check::String},
    {"name", Check::String},
    {"tag", Check::Int},
    {"actionTag", Check::Int},
    {"position", Check::Vec2},
    {"size", Check::Size},
    {"anchor", Check::Anchor},
    {"scale", Check::Scale},
    {"rotation", Check::Rotation},
    {"visible", Check::Bool},
    {"opacity", Check::Byte},
    {"color", Check::Color3},
    {"zOrder", Check::Int},
    {"cascadeOpacity", Check::Bool},
    {"cascadeColor", Check::Bool},
    {"customProperty", Check::String},
    {"components", Check::Components},
    {"layout", Check::Layout},
    {"children", Check::Records},
};

const std::vector<KeySpec> kWidgetKeys = {
    {"enabled", Check::Bool}, {"touchEnabled", Check::Bool}, {"swallowTouches", Check::Bool}, {"bright", Check::Bool}};

// The keys are those a kind takes beyond the standard ones, and widget adds the keys of
// kWidgetKeys to them. Only keys in required must be present; the rest may be left out.
struct KindSpec {
    const char* name;
    Kind kind;
    bool widget;
    std::vector<KeySpec> keys;
    std::vector<const char*> required;
};

// Resolved holds pointers into this table. It is constant and lives as long as the program, so
// those pointers stay good after findKind returns.
const std::vector<KindSpec> kKinds = {
    {"Node", Kind::Node, false, {}, {}},
    {"Layer", Kind::Layer, false, {}, {}},
    {"ColorLayer", Kind::ColorLayer, false, {{"fill", Check::Color4}}, {}},
    {"Sprite", Kind::Sprite, false, {{"texture", Check::String}, {"flipX", Check::Bool}, {"flipY", Check::Bool}}, {}},
    {"ImageView", Kind::ImageView, true, {{"texture", Check::String}}, {}},
    {"Text",
     Kind::Text,
     true,
     {{"text", Check::String}, {"fontSize", Check::FontSize}, {"fontName", Check::String}},
     {}},
    {"Button",
     Kind::Button,
     true,
     {{"normal", Check::String},
      {"pressed", Check::String},
      {"disabled", Check::String},
      {"title", Check::String},
      {"titleFontSize", Check::FontSize},
      {"titleColor", Check::Color3}},
     {}},
    {"CheckBox",
     Kind::CheckBox,
     true,
     {{"box", Check::String}, {"mark", Check::String}, {"selected", Check::Bool}},
     {}},
    {"Panel",
     Kind::Panel,
     true,
     {{"clipping", Check::Bool},
      {"backgroundColor", Check::Color4},
      {"backgroundImage", Check::String},
      {"capInsets", Check::Size}},
     {}},
    {"PageView",
     Kind::PageView,
     true,
     {{"pages", Check::Records},
      {"clipping", Check::Bool},
      {"currentPage", Check::Int},
      {"customTurnThreshold", Check::NonNegative},
      {"useCustomTurnThreshold", Check::Bool}},
     {}},
    {"ScrollView",
     Kind::ScrollView,
     true,
     {{"content", Check::Records},
      {"innerSize", Check::Size},
      {"direction", Check::Direction},
      {"clipping", Check::Bool}},
     {}},
    {"Particle", Kind::Particle, false, {{"file", Check::String}, {"positionType", Check::PositionType}}, {"file"}},
    {"ClippingNode",
     Kind::ClippingNode,
     false,
     {{"stencil", Check::Record}, {"alphaThreshold", Check::Number}, {"inverted", Check::Bool}},
     {}},
    {"Instance", Kind::Instance, false, {{"file", Check::String}}, {"file"}},
};

// Keys an instance does not take: its tree and kind come from its file.
bool instanceRefuses(const std::string& key) { return key == "children" || key == "base"; }

const KindSpec* findKind(const std::string& name) {
    for (const KindSpec& spec : kKinds)
        if (name == spec.name) return &spec;
    return nullptr;
}

const KeySpec* findKey(const std::vector<KeySpec>& keys, const std::string& key) {
    for (const KeySpec& spec : keys)
        if (key == spec.key) return &spec;
    return nullptr;
}

// The kind a record builds: its class when that is an engine kind, else its base.
struct Resolved {
    const KindSpec* kind;
    std::string className;
    bool custom;
};

// A record without a class is a plain Node. {"class": "Button"} gives the Button kind and custom
// false; {"class": "Gauge", "base": "Panel"} gives the Panel kind and custom true. With {"class":
// "Gauge"} alone, or an unknown base, kind is null: checkNode refuses such a record, which is why
// the builder may use kind without a test.
Resolved resolveKind(const json& r) {
    std::string className = "Node";
    record::get(r, "class", className);
    if (const KindSpec* spec = findKind(className)) return {spec, className, false};
    std::string base = "Node";
    bool hasBase = record::get(r, "base", base);
    return {hasBase ? findKind(base) : nullptr, className, true};
}

std::string indexed(const std::string& place, const char* key, std::size_t i) {
    return place + "." + key + "[" + std::to_string(i) + "]";
}

// ---- Checking a file against the format ----

class Validator {
public:
    explicit Validator(std::vector<std::string> files) : _files(std::move(files)) {}

    void document(const json& doc) {
        if (!doc.is_object()) fail("", "expected an object with a \"root\" node");
        // Unknown keys are refused here as they are further down, so a misspelt "timeline" is
        // reported instead of quietly giving a scene without one. "version" may be absent, but
        // when present it has to be the integer 1.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            if (key == "version") {
                if (!it->is_number_integer() || it->get<long long>() != 1) fail("version", "expected 1");
            } else if (key != "root" && key != "timeline") {
                fail(key, "unknown key");
            }
        }
        if (!doc.contains("root")) fail("", "no \"root\" node");
        node(doc["root"], "root");
    }

    // Every node of a file comes through here, whether it is the root, a child, a page, scroll
    // content or a stencil, so the two limits cover them all together. The count is for one file:
    // a nested file is checked by its own Validator when it is opened.
    void node(const json& r, const std::string& place) {
        if (!r.is_object()) fail(place, "expected a node object");
        // Checking and building recurse per level: a bound keeps a hostile file off the end of the stack.
        if (_depth >= SceneReader::kMaxNodeDepth)
            fail(place, "nodes nested deeper than " + std::to_string(SceneReader::kMaxNodeDepth) + " levels");
        if (++_nodes > SceneReader::kMaxNodes)
            fail(place, "more than " + std::to_string(SceneReader::kMaxNodes) + " nodes in one file");
        // Raised before checkNode runs, so the root is checked at depth 1, which is how checkNode
        // knows it. A failure skips the matching decrement, which does no harm because the error
        // ends this validator's use.
        ++_depth;
        checkNode(r, place);
        --_depth;
    }

    [[noreturn]] void fail(const std::string& place, const std::string& message) const {
        // Throws and never returns, so the code after a failed test can count on what was tested.
        throw SceneError{errorText(_files, place, message)};
    }

private:
    void checkNode(const json& r, const std::string& place) {
        // These two tests come before resolveKind because record::get treats a value of the wrong
        // type like an absent key: a class of 5 would otherwise resolve to a plain Node.
        if (r.contains("class") && !r["class"].is_string()) fail(place + ".class", "expected a string");
        if (r.contains("base") && !r["base"].is_string()) fail(place + ".base", "expected a string");
        Resolved resolved = resolveKind(r);
        if (!resolved.custom && r.contains("base")) fail(place + ".base", "only a custom class names a base kind");
        // A custom class cannot be based on Instance: build hands that kind to buildInstance,
        // which never looks for a reader, so the class would be ignored.
        if (!resolved.kind || (resolved.custom && resolved.kind->kind == Kind::Instance)) {
            if (resolved.custom && r.contains("base"))
                fail(place + ".base", "unknown kind " + inQuotes(r["base"].get<std::string>()));
            fail(place + ".class", "unknown kind " + inQuotes(resolved.className) +
                                       " (a custom class names its engine kind with \"base\")");
        }
        const KindSpec& kind = *resolved.kind;
        // A file's root and a layer carry everything under them: scaled to nothing, a whole level is gone.
        const bool carrier = _depth == 1 || kind.kind == Kind::Layer || kind.kind == Kind::ColorLayer;
        // The general scale test in the key loop still applies; this one runs first so that its
        // message is the one given. A scale of 0.005 passes on a sprite below the root but is
        // refused on a layer.
        if (carrier && r.contains("scale") && !isScale(r["scale"], kMinRootScale, kMaxRootScale))
            fail(place + ".scale",
                 std::string(_depth == 1 ? "a root" : "a layer") + "'s scale must be from 0.01 to 100 (either sign)");
        for (auto it = r.begin(); it != r.end(); ++it) {
            const std::string& key = it.key();
            // The standard table is searched first, then the kind's own, then the widget keys. The
            // first match decides the check, so a kind cannot give a standard key another meaning.
            const KeySpec* spec = findKey(kStandardKeys, key);
            if (!spec) spec = findKey(kind.keys, key);
            if (!spec && kind.widget) spec = findKey(kWidgetKeys, key);
            if (!spec || (kind.kind == Kind::Instance && instanceRefuses(key)))
                fail(place + "." + key, std::string("unknown key for a ") + kind.name);
            value(*it, spec->check, place + "." + key);
        }
        // Builder::create and buildInstance read "file" straight from the record; this loop is
        // what guarantees the key is there, as the loop above has made sure it is a string.
        for (const char* key : kind.required)
            if (!r.contains(key))
                fail(place, std::string(kind.name[0] == 'I' ? "an " : "a ") + kind.name + " needs \"" + key + "\"");
    }

    void value(const json& v, Check check, const std::string& place) {
        switch (check) {
            case Check::String:
                expect(v.is_string(), place, "expected a string");
                break;
            case Check::Bool:
                expect(v.is_boolean(), place, "expected true or false");
                break;
            case Check::Int:
                // is_number_integer turns away 5.0 as well as 5.5. The limits are compared as
                // doubles, which hold every 32-bit integer exactly, so 2147483647 passes and
                // 2147483648 does not.
                expect(v.is_number_integer() &&
                           within(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
                       place, "expected a whole number that fits in 32 bits");
                break;
            case Check::Number:
                expect(v.is_number(), place, "expected a number");
                break;
            case Check::NonNegative:
                expect(within(v, 0, kMaxCoordinate), place,
                       "expected a number from 0 to " + std::to_string(static_cast<int>(kMaxCoordinate)));
                break;
            case Check::Rotation:
                expect(within(v, -kMaxRotation, kMaxRotation), place, "expected degrees within +-1000000");
                break;
            case Check::FontSize:
                expect(within(v, 0, kMaxFontSize), place, "expected a font size from 0 to 1000");
                break;
            case Check::Anchor:
                expect(isBoundedVec2(v, -kMaxAnchor, kMaxAnchor), place, "expected [x, y], each within +-100");
                break;
            case Check::Byte:
                // Unsigned values too large for a long long turn negative in the conversion, so
                // the lower bound refuses them along with real negatives.
                expect(v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 255, place,
                       "expected a whole number from 0 to 255");
                break;
            case Check::Vec2:
                expect(isBoundedVec2(v, -kMaxCoordinate, kMaxCoordinate), place,
                       "expected [x, y], each within +-100000 points");
                break;
            case Check::Size:
                expect(isBoundedVec2(v, 0, kMaxCoordinate), place,
                       "expected [width, height], each from 0 to 100000 points");
                break;
            case Check::Scale:
                expect(isScale(v, kMinScale, kMaxScale), place,
                       "expected a number or [x, y], each 0 or from 0.0001 to 10000 (either sign)");
                break;
            case Check::Color3:
                expect(record::isColor(v, 3), place, "expected [r, g, b], each 0 to 255");
                break;
            case Check::Color4:
                expect(record::isColor(v, 4), place, "expected [r, g, b, a], each 0 to 255");
                break;
            case Check::Record:
                // The recursion runs from node through checkNode and value back to node, so depth
                // grows by one per level of nodes, not per key.
                node(v, place);
                break;
            case Check::Records:
                expect(v.is_array(), place, "expected a list of nodes");
                // The index goes into the place, so a fault in the third child of the root is
                // reported at root.children[2].
                for (std::size_t i = 0; i < v.size(); ++i) node(v[i], place + "[" + std::to_string(i) + "]");
                break;
            case Check::Components:
                components(v, place);
                break;
            case Check::Layout:
                layout(v, place);
                break;
            case Check::Direction:
                expect(v.is_string() && (v == "vertical" || v == "horizontal" || v == "both"), place,
                       "expected \"vertical\", \"horizontal\" or \"both\"");
                break;
            case Check::PositionType:
                expect(v.is_string() && (v == "free" || v == "relative" || v == "grouped"), place,
                       "expected \"free\", \"relative\" or \"grouped\"");
                break;
        }
    }

    void components(const json& v, const std::string& place) {
        expect(v.is_array(), place, "expected a list of components");
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string at = place + "[" + std::to_string(i) + "]";
            const json& c = v[i];
            expect(c.is_object(), at, "expected a component object");
            // The contains test has to come first: operator[] on a constant JSON object must not
            // be given a missing key. A type that is not a string compares unequal and fails with
            // the same message.
            expect(c.contains("type") && c["type"] == "audio", at + ".type", "expected \"audio\"");
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "name" || key == "file")
                    expect(it->is_string(), at + "." + key, "expected a string");
                else if (key == "loop")
                    expect(it->is_boolean(), at + "." + key, "expected true or false");
                else if (key != "type")
                    fail(at + "." + key, "unknown key for an audio component");
            }
            // Name and loop may be left out: applyComponents then uses the node's own name and no
            // looping.
            expect(c.contains("file"), at, "an audio component needs \"file\"");
        }
    }

    void layout(const json& v, const std::string& place) {
        // The same eight names are read in applyComponents. A name added only here would pass the
        // check and then have no effect on the node.
        static const char* const kKeys[] = {"left",     "right",    "top",          "bottom",
                                            "percentX", "percentY", "percentWidth", "percentHeight"};
        expect(v.is_object(), place, "expected a layout object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; });
            if (!known) fail(place + "." + it.key(), "unknown layout key");
            // Percent values share the bound of the margins. They are fractions of the parent, so
            // 0.5 is the middle and 50 would be fifty times the parent's size.
            expect(within(*it, -kMaxCoordinate, kMaxCoordinate), place + "." + it.key(),
                   "expected a number within +-100000");
        }
    }

    void expect(bool ok, const std::string& place, const std::string& message) const {
        if (!ok) fail(place, message);
    }

    std::vector<std::string> _files;
    // The level of the node now being checked: 0 outside any node, 1 for the file's root.
    int _depth = 0;
    std::size_t _nodes = 0;
};

// ---- Timelines ----

std::shared_ptr<const TimelineData> readTimeline(const json& doc, const std::string& fullPath, const Validator& check) {
    auto data = std::make_shared<TimelineData>();
    data->file = fullPath;
    // A file without a timeline gets empty data with duration 0 rather than null, so buildInstance
    // and createTimeline can use the document's timeline without a test.
    if (!doc.contains("timeline")) return data;
    const json& t = doc["timeline"];
    const std::string at = "timeline";
    if (!t.is_object()) check.fail(at, "expected a timeline object");
    // Gathers the largest frame seen in animation ends and keyframes; it becomes the duration when
    // the file states none, and the least one allowed when it does.
    int maxFrame = 0;
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it.key() != "duration" && it.key() != "animations" && it.key() != "tracks")
            check.fail(at + "." + it.key(), "unknown key for a timeline");
    }
    if (t.contains("animations")) {
        const json& list = t["animations"];
        if (!list.is_array()) check.fail(at + ".animations", "expected a list of animations");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = indexed(at, "animations", i);
            const json& a = list[i];
            TimelineData::Animation animation;
            // Three successful reads together with a size of exactly three prove that there is no
            // other key, so no loop over the keys is needed. The reads fill the animation as they
            // test it.
            if (!a.is_object() || !record::get(a, "name", animation.name) ||
                !record::get(a, "start", animation.start) || !record::get(a, "end", animation.end) || a.size() != 3)
                check.fail(place, "expected {\"name\": text, \"start\": frame, \"end\": frame}");
            // Start and end may be equal, which makes an animation of one frame.
            if (animation.start < 0 || animation.end < animation.start) check.fail(place, "expected 0 <= start <= end");
            if (data->findAnimation(animation.name))
                check.fail(place, "a second animation " + inQuotes(animation.name));
            maxFrame = std::max(maxFrame, animation.end);
            data->animations.push_back(animation);
        }
    }
    if (t.contains("tracks")) {
        const json& list = t["tracks"];
        if (!list.is_array()) check.fail(at + ".tracks", "expected a list of tracks");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = indexed(at, "tracks", i);
            const json& tr = list[i];
            TimelineData::Track track;
            std::string property;
            // The same size test as for animations. An unknown fourth key is therefore reported as
            // a wrong track, without its name.
            if (!tr.is_object() || !record::get(tr, "actionTag", track.actionTag) ||
                !record::get(tr, "property", property) || !tr.contains("keyframes") || tr.size() != 3)
                check.fail(place, "expected {\"actionTag\": tag, \"property\": name, \"keyframes\": [...]}");
            if (!TimelineData::propertyFromName(property, track.property))
                check.fail(place + ".property", "unknown property " + inQuotes(property));
            const json& keys = tr["keyframes"];
            // An empty list is refused, so every track that reaches a Timeline has at least one
            // keyframe.
            if (!keys.is_array() || keys.empty()) check.fail(place + ".keyframes", "expected a list of keyframes");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                std::string kplace = indexed(place, "keyframes", k);
                const json& key = keys[k];
                TimelineData::Keyframe frame;
                if (!key.is_object() || !record::get(key, "frame", frame.frame) || frame.frame < 0 ||
                    !key.contains("value"))
                    check.fail(kplace, "expected {\"frame\": frame >= 0, \"value\": ...}");
                // "ease" is optional, so the size of the object proves nothing here and the keys
                // are looked at one by one.
                for (auto it = key.begin(); it != key.end(); ++it)
                    if (it.key() != "frame" && it.key() != "value" && it.key() != "ease")
                        check.fail(kplace + "." + it.key(), "unknown key for a keyframe");
                // Order is strict, so two keyframes on one frame are refused as well: 0, 10, 10
                // fails at the third. Comparing with the last one stored is enough, since those
                // before it have passed the same test.
                if (!track.keyframes.empty() && frame.frame <= track.keyframes.back().frame)
                    check.fail(kplace + ".frame", "keyframes must be in ascending frame order");
                std::string ease = "linear";
                // Without the key, frame.ease keeps the value a new Keyframe starts with. A value
                // that is not a string and a name that easeFromName does not know end in the same
                // message.
                if (key.contains("ease") &&
                    (!record::get(key, "ease", ease) || !TimelineData::easeFromName(ease, frame.ease)))
                    check.fail(kplace + ".ease", "unknown ease " + brief(key["ease"]));
                const json& v = key["value"];
                std::string vplace = kplace + ".value";
                // Whatever the property, the result goes into the keyframe's floats, or into its
                // text for a picture path. Single values use the first float only, so code that
                // reads a keyframe has to go by the track's property.
                switch (track.property) {
                    case TimelineData::Property::Position:
                        if (!isBoundedVec2(v, -kMaxCoordinate, kMaxCoordinate))
                            check.fail(vplace, "expected [x, y], each within +-100000 points");
                        frame.value = {v[0].get<float>(), v[1].get<float>(), 0};
                        break;
                    case TimelineData::Property::Scale:
                        if (!isScale(v, kMinScale, kMaxScale))
                            check.fail(vplace, "expected a number or [x, y], each 0 or from 0.0001 to 10000");
                        // A single number is written to both axes, so 2 is stored the same way as
                        // [2, 2].
                        if (v.is_number())
                            frame.value = {v.get<float>(), v.get<float>(), 0};
                        else
                            frame.value = {v[0].get<float>(), v[1].get<float>(), 0};
                        break;
                    case TimelineData::Property::Rotation:
                        if (!within(v, -kMaxRotation, kMaxRotation))
                            check.fail(vplace, "expected degrees within +-1000000");
                        frame.value[0] = v.get<float>();
                        break;
                    case TimelineData::Property::ZOrder:
                        if (!v.is_number_integer() ||
                            !within(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                            check.fail(vplace, "expected a whole number that fits in 32 bits");
                        frame.value[0] = v.get<float>();
                        break;
                    case TimelineData::Property::Opacity:
                        // Unlike a node's opacity key, which must be a whole number, a keyframe
                        // may hold a fraction such as 127.5.
                        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 255)
                            check.fail(vplace, "expected a number from 0 to 255");
                        frame.value[0] = v.get<float>();
                        break;
                    case TimelineData::Property::Visible:
                        if (!v.is_boolean()) check.fail(vplace, "expected true or false");
                        // Visibility is kept as 1 or 0 so that it fits the same floats as the
                        // other properties.
                        frame.value[0] = v.get<bool>() ? 1.0f : 0.0f;
                        break;
                    case TimelineData::Property::Color:
                        if (!record::isColor(v, 3)) check.fail(vplace, "expected [r, g, b], each 0 to 255");
                        frame.value = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
                        break;
                    case TimelineData::Property::Texture:
                        if (!v.is_string()) check.fail(vplace, "expected a picture path");
                        frame.text = v.get<std::string>();
                        break;
                }
                maxFrame = std::max(maxFrame, frame.frame);
                track.keyframes.push_back(frame);
            }
            data->tracks.push_back(std::move(track));
        }
    }
    data->duration = maxFrame;
    // A stated duration may be longer than the content but not shorter. With a last keyframe at 40
    // and an animation ending at 60, maxFrame is 60: a duration of 90 is taken and one of 50 is
    // refused.
    if (t.contains("duration")) {
        if (!record::get(t, "duration", data->duration) || data->duration < 0)
            check.fail(at + ".duration", "expected a whole number of frames >= 0");
        if (data->duration < maxFrame)
            check.fail(at + ".duration",
                       "shorter than its last keyframe or animation end (" + std::to_string(maxFrame) + ")");
    }
    return data;
}

// ---- Reading files ----

struct Document {
    std::string requested;
    std::string fullPath;
    json content;
    std::shared_ptr<const TimelineData> timeline;
};

// Keyed by full path, so a scene asked for by its .csb and its .json name has one entry when both
// lead to the same file. Entries are shared pointers to constant documents: emptying the map
// during a build does not take away a document still in use.
std::map<std::string, std::shared_ptr<const Document>>& cache() {
    static std::map<std::string, std::shared_ptr<const Document>> documents;
    return documents;
}

// Follows the parser through the document, so that what it refuses is named by its place
// ("root.children[3].position[0]"): nesting deeper than a scene needs, more values than a
// scene of SceneReader::kMaxNodes nodes holds, a number no float can carry.
class ParseGuard : public nlohmann::detail::json_sax_dom_parser<json> {
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;

public:
    // The true argument lets the parser throw its own errors, which openDocument catches and
    // rewords. The list of files is kept by reference and must outlive the guard.
    ParseGuard(json& result, const std::vector<std::string>& files) : Dom(result, true), _files(files) {}

    // These functions hide those of the base class and do not override them. They are reached
    // because sax_parse is a template on the handler's type and is given a ParseGuard pointer.
    // value() always returns true or throws, so the base call always follows it.
    bool null() { return value() && Dom::null(); }
    bool boolean(bool v) { return value() && Dom::boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && Dom::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && Dom::number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        counted();
        // Tested between counting and next(), while the index still points at this number, so the
        // message names the right element. Written as a negated comparison, it would also catch a
        // value that is not a number. Integers need no such test, since 64-bit ones lie far below
        // FLT_MAX.
        if (!(std::abs(v) <= FLT_MAX)) fail("the number " + brief(json(v)) + " is beyond what the engine carries");
        next();
        return Dom::number_float(v, text);
    }
    bool string(json::string_t& v) { return value() && Dom::string(v); }
    bool binary(json::binary_t& v) { return value() && Dom::binary(v); }
    bool key(json::string_t& v) {
        // Each object frame remembers the key read last; the frames together give fail() its
        // place.
        if (!_frames.empty()) _frames.back().key = v;
        return Dom::key(v);
    }
    bool start_object(std::size_t elements) {
        // The limits are tested before the base class adds anything to the document, so a list or
        // object beyond them is never built.
        open(false);
        return Dom::start_object(elements);
    }
    bool end_object() {
        close();
        return Dom::end_object();
    }
    bool start_array(std::size_t elements) {
        open(true);
        return Dom::start_array(elements);
    }
    bool end_array() {
        close();
        return Dom::end_array();
    }

private:
    // Two JSON levels a node (the node and its list of children) and a few for the document.
    static constexpr std::size_t kMaxDepth = 2 * SceneReader::kMaxNodeDepth + 16;
    // Lists and objects count as values too, since open() counts them; keys do not.
    static constexpr std::size_t kMaxValues = 32 * SceneReader::kMaxNodes;
    static constexpr std::size_t kMaxObjects = 4 * SceneReader::kMaxNodes;
    // One frame for each list or object still open. A list uses index, the position of the element
    // being read; an object uses key. The other member stays unused.
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };

    bool value() {
        counted();
        next();
        return true;
    }
    void open(bool array) {
        counted();
        // Objects cost the most: a node is one, and so are its layout, components and keyframes.
        if (!array && ++_objects > kMaxObjects)
            fail("more than " + std::to_string(kMaxObjects) + " objects (a scene holds at most " +
                 std::to_string(SceneReader::kMaxNodes) + " nodes)");
        // Tested before the push, so at most kMaxDepth frames are open at once.
        if (_frames.size() >= kMaxDepth) fail("values nested deeper than " + std::to_string(kMaxDepth) + " levels");
        _frames.push_back({array, 0, {}});
    }
    void close() {
        // The pop comes first so that next() moves on the parent's index. The parent keeps
        // pointing at this element for as long as it is open, which keeps the places of everything
        // inside it right.
        _frames.pop_back();
        next();
    }
    void counted() {
        if (++_values > kMaxValues)
            fail("more than " + std::to_string(kMaxValues) + " values (a scene holds at most " +
                 std::to_string(SceneReader::kMaxNodes) + " nodes)");
    }
    void next() {
        // Only lists count their elements; in an object the next key replaces the old one. At the
        // top level there is no frame to move.
        if (!_frames.empty() && _frames.back().array) ++_frames.back().index;
    }
    [[noreturn]] void fail(const std::string& message) const {
        std::string place;
        for (const Frame& frame : _frames) {
            if (frame.array) {
                place += '[';
                place += std::to_string(frame.index);
                place += ']';
            } else if (!frame.key.empty()) {
                if (!place.empty()) place += '.';
                place += frame.key;
            }
        }
        // A place of more than 120 bytes keeps its first 60 and last 40 with dots between, 103 in
        // all, so both the start of the path and the value concerned can still be read.
        if (place.size() > 120) place = place.substr(0, 60) + "..." + place.substr(place.size() - 40);
        throw SceneError{errorText(_files, place, message)};
    }

    const std::vector<std::string>& _files;
    std::vector<Frame> _frames;
    std::size_t _values = 0, _objects = 0;
};

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The checked file, or null when no file of that name exists. `files` is the nesting chain ending with it.
std::shared_ptr<const Document> openDocument(const std::string& requested, const std::vector<std::string>& files) {
    // A name that cannot be found is not an error here. The callers word it differently:
    // buildInstance gives the place in the outer file, openTopDocument the search, and preloadFile
    // just returns false.
    std::string fullPath = FileSystem::getInstance()->fullPathForFilename(SceneReader::sceneFileName(requested));
    if (fullPath.empty()) return nullptr;
    // A cached file has passed every check before, so it is neither read nor checked again. A
    // change on disk is not seen until clearCache.
    if (auto it = cache().find(fullPath); it != cache().end()) return it->second;

    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(fullPath, ec);
    // When the size cannot be determined this test is skipped, and the reading below decides
    // whether the file can be used.
    if (!ec && bytes > SceneReader::kMaxFileBytes)
        throw SceneError{errorText(files, "",
                                   "larger than " + std::to_string(SceneReader::kMaxFileBytes >> 20) + " MiB (" +
                                       std::to_string(bytes) + " bytes)")};
    std::ifstream in(fullPath, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // This catches a file that did not open. An empty file sets the failure on buffer and not on
    // in, so it goes on to the parser, which reports it as invalid JSON.
    if (!in) throw SceneError{errorText(files, "", "cannot be read")};
    std::string text = buffer.str();

    auto doc = std::make_shared<Document>();
    doc->requested = requested;
    doc->fullPath = fullPath;
    // The guard's SceneError is not a JSON exception, so it passes both handlers with its own
    // place intact. parse_error derives from json::exception and has to be caught first, as only
    // it carries a byte position.
    try {
        ParseGuard guard(doc->content, files);
        json::sax_parse(text, &guard);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Our own place comes first; keep only the parser's account of the problem.
        std::size_t cut = what.find(": ", what.find("column"));
        if (cut != std::string::npos) what = what.substr(cut + 2);
        throw SceneError{errorText(files, lineAndColumn(text, e.byte), "not valid JSON (" + what + ")")};
    } catch (const json::exception& e) {
        // A number beyond a double's range: the parser names it but gives no place.
        std::string what = e.what();
        // The library's messages start with an identifier in square brackets; what follows it is
        // kept.
        std::size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        throw SceneError{errorText(files, "", "not valid JSON (" + what + ")")};
    }
    Validator validator(files);
    validator.document(doc->content);
    doc->timeline = readTimeline(doc->content, fullPath, validator);
    // Stored only after the document and its timeline have passed, so a file with a fault never
    // enters the cache and is read afresh the next time it is asked for.
    cache()[fullPath] = doc;
    return doc;
}

// ---- Building nodes ----

NodeReader& plainReader() {
    // One plain reader serves the engine's own kinds, custom classes without a reader, and the
    // properties an instance record lays over its file's root.
    static NodeReader reader;
    return reader;
}

Texture* textureFor(const json& r, const char* key) {
    std::string path;
    if (!record::get(r, key, path)) return nullptr;
    Texture* texture = TextureCache::shared().addImage(path);
    Size size;
    // Passes the size in the record on to the picture itself. Some callers want only this effect
    // and ignore the texture returned. Null means that the key is absent or that the cache gave no
    // texture.
    if (texture && record::get(r, "size", size)) texture->declareSize(size);
    return texture;
}

// One builder serves one load, nested files included: the stack of open files, the delayed
// timelines and the picture total are shared by all of them. It is not used again after an error,
// which may leave the stacks filled.
class Builder {
public:
    // Builds a file's root; null when the root's custom class fails to initialise.
    Node* buildDocument(const Document& doc, const std::string& requested) {
        // The two stacks grow and shrink together. The paths let buildInstance find a file that
        // nests itself; the requested names go into messages.
        _openPaths.push_back(doc.fullPath);
        _files.push_back(requested);
        Node* root = build(doc.content["root"], "root");
        _files.pop_back();
        _openPaths.pop_back();
        return root;
    }

    // Nested timelines run once the whole load has succeeded, so a failed load leaves nothing behind.
    void runDeferredTimelines() {
        // Called by createNodeWithFile after the root is complete. The list holds references to
        // node and timeline, so both last until this point.
        for (auto& [node, timeline] : _deferred) node->runActionHeldByNode(timeline.get());
        _deferred.clear();
    }

private:
    [[noreturn]] void fail(const std::string& place, const std::string& message) const {
        throw SceneError{errorText(_files, place, message)};
    }

    // The first node to ask for a picture is the one a missing picture's message names.
    void askForPictures(const json& r, const std::string& place) {
        std::string name, path;
        record::get(r, "name", name);
        // These are the picture keys of all kinds together; those a record lacks are passed over.
        // Running before the node is made, this request for a picture comes ahead of those made
        // while setting its properties.
        for (const char* key : {"texture", "normal", "pressed", "disabled", "box", "mark", "backgroundImage"}) {
            if (!record::get(r, key, path)) continue;
            Texture* texture =
                TextureCache::shared().addImage(path, "node " + inQuotes(name) + " in " + inQuotes(_files.back()));
            // A missing picture decodes nothing: its placeholder is drawn.
            if (!texture || texture->getFullPath().empty() || !_pictures.insert(path).second) continue;
            const Size size = texture->getSize();
            // Four bytes a pixel: a picture of 1024 by 1024 adds 4194304 bytes, which is 4 MiB.
            // The set of paths makes a picture used by many nodes count once, and the total runs
            // on through nested files.
            _pictureBytes += static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) * 4;
            if (_pictureBytes > SceneReader::kMaxPictureBytes)
                fail(place + "." + key, "pictures of more than " + std::to_string(SceneReader::kMaxPictureBytes >> 20) +
                                            " MiB decoded in one scene (at " + inQuotes(path) + ")");
        }
    }

    // Returns null when a custom class gives no node, or when an instance's root does; other
    // problems throw. The caller then leaves that child out with everything under it and goes on
    // with the next.
    Node* build(const json& r, const std::string& place) {
        Resolved resolved = resolveKind(r);
        Kind kind = resolved.kind->kind;
        // An instance leaves early because its kind and children come from another file, whose own
        // records pass through build in turn.
        if (kind == Kind::Instance) return buildInstance(r, place);

        askForPictures(r, place);
        Node* node = nullptr;
        if (resolved.custom) {
            node = buildCustom(r, place, resolved);
            if (!node) return nullptr;
            // The reader has already applied what it wants from the record. The kind's properties
            // come after it, and then the size alone is set again, so that the record's size
            // outlasts anything those properties did to it.
            applyKindProperties(kind, node, r);
            Size size;
            if (record::get(r, "size", size)) node->setContentSize(size);
        } else {
            node = create(kind, r);
            if (!node) fail(place, "out of memory");
            // The opposite order from a custom class, to the same end: the standard properties,
            // size among them, come last and have the final word.
            applyKindProperties(kind, node, r);
            plainReader().setPropertiesFromRecord(node, r);
        }
        // Holds a reference while the components and children are made, since nothing else in this
        // function owns the node and readers run code of their own.
        RefPtr<Node> keep(node);
        applyComponents(node, r);
        // Pages, scroll content and the stencil are built before the ordinary children, so errors
        // and log lines come in that order too.
        buildKindChildren(kind, node, r, place);
        if (r.contains("children")) {
            const json& children = r["children"];
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (Node* child = build(children[i], indexed(place, "children", i))) node->addChild(child);
            }
        }
        return node;
    }

    Node* buildCustom(const json& r, const std::string& place, const Resolved& resolved) {
        // A class "Gauge" is built by the reader registered as "GaugeReader".
        std::string readerName = resolved.className + ReaderRegistry::kReaderSuffix;
        NodeReader* reader = ReaderRegistry::getReader(readerName);
        if (!reader) {
            // A class without a reader does not fail the load: a note is logged and the node is
            // made as its base kind, with the same standard properties.
            log::write(LogPriority::Info, log::kDefaultTag,
                       errorText(_files, place,
                                 "no reader " + inQuotes(readerName) + " for custom class " +
                                     inQuotes(resolved.className) + "; built as a " + resolved.kind->name));
            Node* node = create(resolved.kind->kind, r);
            if (!node) fail(place, "out of memory");
            plainReader().setPropertiesFromRecord(node, r);
            return node;
        }
        Node* node = nullptr;
        try {
            // An exception from a reader ends the whole load, with the node's place added to its
            // message. A null result costs only this node and is logged below.
            node = reader->createNodeWithRecord(r);
        } catch (const std::exception& e) {
            fail(place, "reader " + inQuotes(readerName) + " failed: " + e.what());
        }
        if (!node) {
            log::error("%s",
                       errorText(_files, place,
                                 "custom class " + inQuotes(resolved.className) + " failed to initialise; no node")
                           .c_str());
        }
        return node;
    }

    Node* buildInstance(const json& r, const std::string& place) {
        std::string requested = r["file"].get<std::string>();
        // The copy already ends with the nested file, so errors inside it name that file first.
        // Errors about the reference itself use _files and therefore name the outer file.
        std::vector<std::string> chain = _files;
        chain.push_back(requested);
        // The chain includes the top file, so the limit counts files from the top one down, not
        // just the nested ones.
        if (chain.size() > SceneReader::kMaxNestedFiles)
            fail(place + ".file",
                 "files nested deeper than " + std::to_string(SceneReader::kMaxNestedFiles) + " levels");
        std::shared_ptr<const Document> doc = openDocument(requested, chain);
        if (!doc) {
            fail(place + ".file", "nested file " + inQuotes(requested) + " not found (looked for " +
                                      inQuotes(SceneReader::sceneFileName(requested)) + ")");
        }
        // Compared by full path, so two spellings of one file are still recognised. If A nests B
        // and B nests A, the open paths are A and B when A is met again. Without this test the
        // loop would end only at the nesting limit, with a less helpful message.
        if (std::find(_openPaths.begin(), _openPaths.end(), doc->fullPath) != _openPaths.end())
            fail(place + ".file", inQuotes(requested) + " nests itself");
        int rootActionTag = 0;
        // Taken from the file's record, because the node's own action tag is replaced by the
        // instance's below. Timelines need the file's tag to bind the tracks of its root.
        record::get(doc->content["root"], "actionTag", rootActionTag);
        Node* node = buildDocument(*doc, requested);
        if (!node) return nullptr;
        RefPtr<Node> keep(node);
        // Only keys present in the instance record are applied, over those the file gave its root.
        // A record with nothing but a position moves the tree and leaves its scale, name and
        // opacity as the file set them.
        plainReader().setPropertiesFromRecord(node, r);
        // The instance answers to the outer file's timeline by its own action tag only.
        int actionTag = 0;
        record::get(r, "actionTag", actionTag);
        node->setActionTag(actionTag);
        // The second run for this node, as the file's root had its own. Components of the same
        // name are replaced, and the others from the file stay.
        applyComponents(node, r);
        node->addComponent(SceneInstance::create(doc->fullPath, rootActionTag));
        const TimelineData& data = *doc->timeline;
        // A file with neither tracks nor animations gets no timeline. Only nested files are
        // handled here; for the top file the caller asks createTimeline.
        if (!data.tracks.empty() || !data.animations.empty()) {
            Timeline* timeline = Timeline::create(doc->timeline);
            // The tag is read after the instance record has been applied, so it is the instance's
            // tag when the record gives one and otherwise that of the file's root.
            timeline->setTag(node->getTag());
            _deferred.emplace_back(node, timeline);
        }
        return node;
    }

    static Node* create(Kind kind, const json& r) {
        switch (kind) {
            case Kind::Node:
                return Node::create();
            case Kind::Layer:
                return Layer::create();
            case Kind::ColorLayer:
                return ColorLayer::create();
            case Kind::Sprite:
                return Sprite::create();
            case Kind::ImageView:
                return ImageView::create();
            case Kind::Text:
                return Text::create();
            case Kind::Button:
                return Button::create();
            case Kind::CheckBox:
                return CheckBox::create();
            case Kind::Panel:
                return Layout::create();
            case Kind::PageView:
                return PageView::create();
            case Kind::ScrollView:
                return ScrollView::create();
            case Kind::Particle:
                return ParticleSystem::create(r["file"].get<std::string>());
            case Kind::ClippingNode:
                return ClippingNode::create();
            case Kind::Instance:
                break;
        }
        // Reached only for Instance, which build handles before it gets here. Callers take null to
        // mean that memory ran out.
        return nullptr;
    }

    // Properties of the node's kind that do not need other nodes. Skipped when a reader made a node of another type.
    static void applyKindProperties(Kind kind, Node* node, const json& r) {
        // These locals are shared by the branches below. A failed get leaves the old value in
        // place, so each may be used only behind its own successful get.
        std::string text;
        bool flag = false;
        float number = 0;
        Color3B color3;
        Color4B color4;
        // Goes by the node's actual type and not by kind, so a reader's node gets these whenever
        // it is a widget. For kinds that are not widgets the validator has let none of these keys
        // through.
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            if (record::get(r, "enabled", flag)) widget->setEnabled(flag);
            if (record::get(r, "touchEnabled", flag)) widget->setTouchEnabled(flag);
            if (record::get(r, "swallowTouches", flag)) widget->setSwallowTouches(flag);
            if (record::get(r, "bright", flag)) widget->setBright(flag);
        }
        switch (kind) {
            case Kind::ColorLayer:
                if (auto* layer = dynamic_cast<ColorLayer*>(node); layer && record::get(r, "fill", color4)) {
                    layer->setFillColor(color4);
                }
                break;
            case Kind::Sprite:
                if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                    if (Texture* texture = textureFor(r, "texture")) sprite->setTexture(texture);
                    if (record::get(r, "flipX", flag)) sprite->setFlippedX(flag);
                    if (record::get(r, "flipY", flag)) sprite->setFlippedY(flag);
                }
                break;
            case Kind::ImageView:
                // textureFor comes first so that the declared size is on the picture before the
                // view loads it by path.
                if (auto* image = dynamic_cast<ImageView*>(node); image && textureFor(r, "texture"))
                    image->loadTexture(r["texture"].get<std::string>());
                break;
            case Kind::Text:
                if (auto* label = dynamic_cast<Text*>(node)) {
                    if (record::get(r, "fontName", text)) label->setFontName(text);
                    if (record::get(r, "fontSize", number)) label->setFontSize(number);
                    if (record::get(r, "text", text)) label->setString(text);
                }
                break;
            case Kind::Button:
                if (auto* button = dynamic_cast<Button*>(node)) {
                    // Called for the declared size alone. Only the normal picture gets it; the
                    // pressed and disabled ones are just loaded.
                    textureFor(r, "normal");
                    std::string normal, pressed, disabled;
                    record::get(r, "normal", normal);
                    record::get(r, "pressed", pressed);
                    record::get(r, "disabled", disabled);
                    // Pictures the record does not name are passed as empty strings, and the call
                    // is made even when all three are empty.
                    button->loadTextures(normal, pressed, disabled);
                    if (record::get(r, "title", text)) button->setTitleText(text);
                    if (record::get(r, "titleFontSize", number)) button->setTitleFontSize(number);
                    if (record::get(r, "titleColor", color3)) button->setTitleColor(color3);
                }
                break;
            case Kind::CheckBox:
                if (auto* box = dynamic_cast<CheckBox*>(node)) {
                    textureFor(r, "box");
                    std::string boxPicture, mark;
                    record::get(r, "box", boxPicture);
                    record::get(r, "mark", mark);
                    box->loadTextures(boxPicture, mark);
                    if (record::get(r, "selected", flag)) box->setSelected(flag);
                }
                break;
            case Kind::Panel:
            case Kind::PageView:
            case Kind::ScrollView:
                // The three kinds share one branch, and each cast picks out what the node really
                // is. Keys a kind does not accept cannot be in its record, so the extra reads find
                // nothing.
                if (auto* panel = dynamic_cast<Layout*>(node)) {
                    if (record::get(r, "clipping", flag)) panel->setClippingEnabled(flag);
                    if (record::get(r, "backgroundColor", color4)) panel->setBackgroundColor(color4);
                    if (record::get(r, "backgroundImage", text))
                        panel->setBackgroundImage(TextureCache::shared().addImage(text));
                    if (Size insets; record::get(r, "capInsets", insets)) panel->setBackgroundCapInsets(insets);
                }
                if (auto* pages = dynamic_cast<PageView*>(node)) {
                    if (record::get(r, "customTurnThreshold", number)) pages->setCustomTurnThreshold(number);
                    if (record::get(r, "useCustomTurnThreshold", flag)) pages->setUsingCustomTurnThreshold(flag);
                }
                if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
                    // The validator allows three words, so the last branch stands for "vertical"
                    // alone. A new word added there without a case here would scroll vertically.
                    if (record::get(r, "direction", text))
                        scroll->setDirection(text == "horizontal" ? ScrollView::Direction::Horizontal
                                             : text == "both"     ? ScrollView::Direction::Both
                                                                  : ScrollView::Direction::Vertical);
                }
                break;
            case Kind::Particle:
                if (auto* particles = dynamic_cast<ParticleSystem*>(node);
                    particles && record::get(r, "positionType", text))
                    particles->setPositionType(text == "relative"  ? ParticleSystem::PositionType::Relative
                                               : text == "grouped" ? ParticleSystem::PositionType::Grouped
                                                                   : ParticleSystem::PositionType::Free);
                break;
            case Kind::ClippingNode:
                if (auto* clipping = dynamic_cast<ClippingNode*>(node)) {
                    if (record::get(r, "alphaThreshold", number)) clipping->setAlphaThreshold(number);
                    if (record::get(r, "inverted", flag)) clipping->setInverted(flag);
                }
                break;
            default:
                break;
        }
    }

    static void applyComponents(Node* node, const json& r) {
        if (r.contains("components")) {
            for (const json& c : r["components"]) {
                // An unnamed component takes the node's name, so this must run after the standard
                // properties have set it.
                std::string name = node->getName(), file;
                bool loop = false;
                record::get(c, "name", name);
                record::get(c, "file", file);
                record::get(c, "loop", loop);
                // Names are unique on a node: of two entries without a name, the second replaces
                // the first.
                node->removeComponent(name);
                node->addComponent(AudioComponent::create(name, file, loop));
            }
        }
        std::string customProperty;
        bool hasProperty = record::get(r, "customProperty", customProperty);
        // The root of a nested file already has its data when the instance record is applied. An
        // instance without customProperty keeps the file's text, and one that gives it, even as
        // "", replaces it.
        if (ExtensionData* data = ExtensionData::find(node)) {
            if (hasProperty) data->setCustomProperty(customProperty);
        } else {
            node->addComponent(ExtensionData::create(customProperty));
        }
        if (r.contains("layout")) {
            const json& l = r["layout"];
            LayoutRule* rule = LayoutRule::create();
            // Sets a value only when its key is present. LayoutRule treats a margin of 0 as pinned
            // to the edge and an absent one as free, so the two must not be mixed up.
            auto take = [&l](const char* key, std::optional<float>& out) {
                float v = 0;
                if (record::get(l, key, v)) out = v;
            };
            take("left", rule->left);
            take("right", rule->right);
            take("top", rule->top);
            take("bottom", rule->bottom);
            take("percentX", rule->percentX);
            take("percentY", rule->percentY);
            take("percentWidth", rule->percentWidth);
            take("percentHeight", rule->percentHeight);
            // The rule is replaced whole, not merged: an instance that gives only "left" loses a
            // "top" that its file's root had.
            node->removeComponent(LayoutRule::kName);
            node->addComponent(rule);
        }
    }

    void buildKindChildren(Kind kind, Node* node, const json& r, const std::string& place) {
        if (kind == Kind::PageView && r.contains("pages")) {
            auto* view = dynamic_cast<PageView*>(node);
            const json& pages = r["pages"];
            for (std::size_t i = 0; i < pages.size(); ++i) {
                // Built even when a reader made a node that is no PageView: faults in the pages
                // are still found, but the pages are then dropped.
                Node* page = build(pages[i], indexed(place, "pages", i));
                if (page && view) view->addPage(page);
            }
            int current = 0;
            // Set after the loop, once the pages it counts have been added.
            if (view && record::get(r, "currentPage", current)) view->setCurrentPageIndex(current);
        }
        if (kind == Kind::ScrollView) {
            auto* scroll = dynamic_cast<ScrollView*>(node);
            Size inner;
            if (scroll && record::get(r, "innerSize", inner)) scroll->setInnerContainerSize(inner);
            if (r.contains("content")) {
                const json& content = r["content"];
                for (std::size_t i = 0; i < content.size(); ++i) {
                    Node* child = build(content[i], indexed(place, "content", i));
                    if (child && scroll) scroll->addContentChild(child);
                }
            }
        }
        if (kind == Kind::ClippingNode && r.contains("stencil")) {
            Node* stencil = build(r["stencil"], place + ".stencil");
            // The stencil is handed to the clipping node and is not added as a child. If it could
            // not be made, the node is left without one.
            if (auto* clipping = dynamic_cast<ClippingNode*>(node); clipping && stencil) clipping->setStencil(stencil);
        }
    }

    // Names as the records spell them, outermost first; the last is the file being built.
    std::vector<std::string> _files;
    std::vector<std::string> _openPaths;
    // Filled from the inside out, since an instance adds its entry after its own tree is built.
    std::vector<std::pair<RefPtr<Node>, RefPtr<Timeline>>> _deferred;
    std::set<std::string> _pictures;
    std::uint64_t _pictureBytes = 0;
};

// Never returns null: a missing file becomes a SceneError, so both callers handle it like any
// other fault.
std::shared_ptr<const Document> openTopDocument(const std::string& file) {
    std::shared_ptr<const Document> doc = openDocument(file, {file});
    if (!doc) {
        throw SceneError{
            errorText({file}, "",
                      "not found (looked for " + inQuotes(SceneReader::sceneFileName(file)) + " in the search paths)")};
    }
    return doc;
}

}  // namespace

std::string SceneReader::sceneFileName(const std::string& requested) {
    static const std::string kOld = ".csb";
    // "menu.csb" becomes "menu.json". The comparison is exact in case, and the name has to be
    // longer than the ending, so a bare ".csb" is returned unchanged.
    if (requested.size() > kOld.size() && requested.compare(requested.size() - kOld.size(), kOld.size(), kOld) == 0)
        return requested.substr(0, requested.size() - kOld.size()) + ".json";
    return requested;
}

Node* SceneReader::createNodeWithFile(const std::string& file) {
    try {
        std::shared_ptr<const Document> doc = openTopDocument(file);
        Builder builder;
        Node* root = builder.buildDocument(*doc, file);
        // The failure has already been logged where the custom class gave no node, so nothing more
        // is written here.
        if (!root) return nullptr;
        int rootActionTag = root->getActionTag();
        root->addComponent(SceneInstance::create(doc->fullPath, rootActionTag));
        // Last on purpose: nothing after it can fail the load, so no timeline starts on a tree
        // that is then given up.
        builder.runDeferredTimelines();
        return root;
    } catch (const SceneError& e) {
        log::error("%s", e.text.c_str());
        return nullptr;
    }
}

Timeline* SceneReader::createTimeline(const std::string& file) {
    try {
        // Each call makes a new Timeline over the shared data in the cached document. A file
        // without a timeline gives one with no tracks and duration 0.
        return Timeline::create(openTopDocument(file)->timeline);
    } catch (const SceneError& e) {
        log::error("%s", e.text.c_str());
        return nullptr;
    }
}

bool SceneReader::preloadFile(const std::string& file) {
    try {
        // Reads and checks this one file, so a later load finds it in the cache. Files nested in
        // it are opened only when nodes are built, and need their own call. A failure is not
        // logged.
        return openDocument(file, {file}) != nullptr;
    } catch (const SceneError&) {
        return false;
    }
}

// The next request for a file reads and checks it again. Timelines already made keep their data,
// which they share by pointer.
void SceneReader::clearCache() { cache().clear(); }

}  // namespace axle
