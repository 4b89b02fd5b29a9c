// The runner's input script: parsed whole, every target parsed and looked for in a small tree.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "Script.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vroomly::fuzz::setUp();
    // Built on the first input and kept for the whole process; the retain holds it, since no
    // parent does.
    static axle::Node* tree = [] {
        axle::Node* root = axle::Node::create();
        axle::Node* child = axle::Node::create();
        child->setName("A");
        child->setContentSize(axle::Size(10, 10));
        root->addChild(child);
        root->retain();
        return root;
    }();
    // The length is passed because the input has no terminating zero and may contain zeros inside.
    std::string text(reinterpret_cast<const char*>(data), size);
    vroomly::player::Script::Parsed parsed = vroomly::player::Script::parse(text);
    for (const vroomly::player::Command& command : parsed.script.commands)
        for (const vroomly::player::Target& target : command.targets) {
            (void)vroomly::player::Target::parse(target.text);
            (void)target.resolve(tree);
        }
    return 0;
}
