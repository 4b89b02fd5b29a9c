/*
 * Opens real levels at different screen shapes, lets them run for a while and compares the
 * world-space boxes of chosen nodes. One suite checks that the corner buttons of the game menu
 * cover none of a level's important nodes; the other checks that the nodes a child acts on lie
 * wholly on the screen. Both are driven by tables of levels and node paths, combined with a list
 * of screens. The screen has to be set before the level is created, because the level is laid out
 * for it.
 */
#include <string>
#include <vector>

#include "ScreenSizes.h"
#include "ShippedContentTest.h"
#include "axle/core/Engine.h"
#include "core/AUtils.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/fire/FireScene.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/icecream/IcecreamScene.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"
#include "levels/taxi/TaxiScene.h"

namespace {

using vroomly::testing::ScreenSize;

// What a child looks at or touches in each level, none of which may sit under the corner
// buttons of the game menu, on the narrowest and the widest screen.
struct Level {
    const char* name;
    axle::Scene* (*create)();
    std::string menu;  // the path of the level's game menu
    // Paths that must exist in the running level: one that finds no node fails the test.
    std::vector<std::string> clear;
};

// The menu's path is given by row because JamScene has it under another node, while the other
// levels have it at the top.
const Level kLevels[] = {
    {"Taxi", TaxiScene::createScene, "GameMenuLayer", {"SunCloudLayer/Sun", "SunCloudLayer/Cloud2", "Plane"}},
    {"Fire", FireScene::createScene, "GameMenuLayer", {"SunCloudLayer/Sun", "SunCloudLayer/Cloud2"}},
    {"Demolition", DemolitionScene::createScene, "GameMenuLayer", {"World/House1"}},
    {"Construction", ConstructionScene::createScene, "GameMenuLayer", {"SunCloudLayer/Sun"}},
    {"Icecream", IcecreamScene::createScene, "GameMenuLayer", {"SunCloudLayer/Sun"}},
    {"Jam", JamScene::createScene, "Menu/GameMenuLayer", {"JamLayer/Cupboard", "JamLayer/Autoclave"}},
    {"Christmas",
     ChristmasScene::createScene,
     "GameMenuLayer",
     {"ChristmasLayer/Garland", "ChristmasLayer/Santa", "ChristmasLayer/Tree", "ChristmasLayer/Autoclave"}},
};

// Shown in listings by the level's name rather than as raw bytes.
void PrintTo(const Level& level, std::ostream* out) { *out << level.name; }

// The narrowest and the widest screen, and the widest as a 6.5-inch phone (67.8 mm high),
// where the corner buttons grow to 12 mm.
struct Screen {
    ScreenSize size;
    float millimetres;  // 0: unknown
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.size.name << " (" << screen.millimetres << " mm)";
}

// The last two rows have the same pixels and differ in physical height alone, so the third tests
// the enlarged buttons against the same layout width.
const Screen kNarrowAndWide[] = {
    {{"Tablet4x3", 1024, 768}, 0}, {{"Phone22x10", 2400, 1080}, 0}, {{"Phone65inch", 2400, 1080}, 67.8f}};

class OverlayClearanceTest : public vroomly::testing::ShippedContentTest,
                             public ::testing::WithParamInterface<std::tuple<Level, Screen>> {};

TEST_P(OverlayClearanceTest, NothingTheChildNeedsSitsUnderTheCornerButtons) {
    const auto& [level, screen] = GetParam();
    useScreen(screen.size);
    // Set before the level is created, so its corner buttons are sized with the height known.
    engine()->getView()->setPhysicalHeight(screen.millimetres);
    registerShellReaders();
    run(level.create());
    // Boxes are measured where the nodes stand after these 120 frames, not at their first
    // position.
    stepFrames(120);
    for (const char* button : {"BtnHome", "BtnReload", "BtnMusic", "BtnNext"}) {
        axle::Node* overlay = find(level.menu + "/" + button);
        // A button that the level lacks or hides covers nothing, so it is passed over and not
        // counted as a failure.
        if (!overlay || !overlay->isVisible()) continue;
        const axle::Rect buttonBox = AUtils::convertNodeToWorldSpaceRect(overlay);
        for (const std::string& path : level.clear) {
            axle::Node* node = find(path);
            // Without this stop a renamed node would be dereferenced as null instead of being
            // reported by its path.
            ASSERT_NE(node, nullptr) << path;
            EXPECT_FALSE(AUtils::convertNodeToWorldSpaceRect(node).intersectsRect(buttonBox))
                << path << " lies under " << button;
        }
    }
}

// What the child acts on at the start of each level lies wholly on the screen, at every shape.
struct InView {
    // Needs no menu path, since these nodes are compared with the screen's edges and not with the
    // buttons.
    const char* name;
    axle::Scene* (*create)();
    std::vector<std::string> paths;
};

void PrintTo(const InView& level, std::ostream* out) { *out << level.name; }

const InView kInView[] = {
    {"Demolition", DemolitionScene::createScene, {"World/House1", "World/Digger"}},
    {"Construction", ConstructionScene::createScene, {"Scroll", "btn_excavator", "btn_volcano", "basement/Kerb"}},
    {"IcecreamCar", IcecreamCarScene::createScene, {"btncream", "ScrollNode/PanelBg"}},
    {"Jam", JamScene::createScene, {"JamLayer/Autoclave", "JamLayer/Cupboard", "JamLayer/Autoclave/StartBtn"}},
    {"Christmas",
     ChristmasScene::createScene,
     {"ChristmasLayer/Autoclave", "ChristmasLayer/Autoclave/StartBtn", "ChristmasLayer/Santa", "ChristmasLayer/Tree"}},
};

class InViewTest : public vroomly::testing::ShippedContentTest,
                   public ::testing::WithParamInterface<std::tuple<InView, ScreenSize>> {};

TEST_P(InViewTest, WhatTheChildActsOnIsWhollyOnTheScreen) {
    const auto& [level, screen] = GetParam();
    useScreen(screen);
    registerShellReaders();
    run(level.create());
    stepFrames(120);
    for (const std::string& path : level.paths) {
        axle::Node* node = find(path);
        ASSERT_NE(node, nullptr) << path;
        // Takes the whole box, so a node that is partly cut off fails as well.
        expectOnScreen(AUtils::convertNodeToWorldSpaceRect(node), path);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, InViewTest,
                         ::testing::Combine(::testing::ValuesIn(kInView),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes)),
                         [](const ::testing::TestParamInfo<std::tuple<InView, ScreenSize>>& row) {
                             // Joins level and screen names, since test names within a suite must
                             // be unique and made of letters, digits and underscores.
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, OverlayClearanceTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::ValuesIn(kNarrowAndWide)),
                         [](const ::testing::TestParamInfo<std::tuple<Level, Screen>>& row) {
                             // Seven levels by three screens give 21 tests, such as
                             // JamPhone65inch. The two screens of equal size need different names
                             // to keep these apart.
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).size.name;
                         });

}  // namespace
