/*
 * Checks that the shipped menu scene holds the nodes, types, sounds and hidden states that are
 * looked up in it by name, without running the menu itself. The scene tests each load
 * MenuScene.csb into a SceneContract of their own and ask it for nodes by path, from the root or
 * from a node found before. The last test reads the store links and looks for the music through
 * the file system instead.
 */
#include <string>
#include <vector>

#include "SceneContract.h"
#include "ShippedContentTest.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/PageView.h"
#include "axle/ui/Text.h"
#include "core/ACustomObjectReader.h"
#include "menu/CalculatorLayer.h"
#include "menu/MoreGamesBtn.h"
#include "menu/SettingsLayer.h"

namespace {

using vroomly::testing::descendantsOf;
using vroomly::testing::SceneContract;

class MenuSceneContractTest : public vroomly::testing::ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        // Both readers have to be in place before a test loads the scene, since the tests ask for
        // nodes of exactly these classes.
        ACustomObjectReader<SettingsLayer>::registerReader("SettingsLayer");
        ACustomObjectReader<MoreGamesBtn>::registerReader("MoreGamesBtn");
    }
};

bool hasCyrillic(const std::string& text) {
    // In UTF-8 the Russian letters begin with the byte D0 or D1, and following bytes stay below
    // C0, so they cannot match by chance. The loop variable is unsigned because a plain char may
    // be negative and would then never equal 0xD0.
    for (unsigned char c : text)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

TEST_F(MenuSceneContractTest, MenuHoldsTheControlsAndSoundsTheMenuLooksUp) {
    SceneContract menu("MenuScene.csb");
    ASSERT_TRUE(menu.loaded());
    EXPECT_EQ(menu.root()->getName(), "MenuScene");
    for (const char* button : {"BtnLeft", "BtnRight", "BtnPlay", "SettingsBtn"}) menu.expect<axle::Button>(button);
    menu.expectSound("", "btn");
    menu.expectSound("", "btnPlay");
    menu.expectFilesShipped();
}

TEST_F(MenuSceneContractTest, PagesCarryTheLevelsInOrderWithDescriptionsInBothLanguages) {
    SceneContract menu("MenuScene.csb");
    auto* pages = menu.expect<axle::PageView>("ScrollMenu");
    ASSERT_NE(pages, nullptr);
    // The order counts: entry i is compared with page i, so a level that is added or moved has to
    // change here and in the scene together.
    const std::vector<std::string> levels{"TaxiScene",     "FireScene", "DemolitionScene", "ConstructionScene",
                                          "IcecreamScene", "JamScene",  "ChristmassScene"};
    // Stops the test on a different count, so that getPage below stays within range.
    ASSERT_EQ(pages->getPageCount(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        axle::Node* page = pages->getPage(i);
        SCOPED_TRACE("page " + std::to_string(i) + " (" + page->getName() + ")");
        menu.expect<axle::Button>("Btn", page);
        menu.expectCustomProperty("Btn", levels[i], page);
        for (const std::string language : {"RU", "EN"}) {
            // Both held hidden: the menu shows the one of the device language.
            menu.expectVisible("Description" + language, false, page);
            if (auto* text = menu.expect<axle::Text>("Description" + language, page)) {
                EXPECT_FALSE(text->getString().empty());
                // Works both ways: a Russian text without Cyrillic fails, and so does an English
                // one with it, which catches swapped descriptions.
                EXPECT_EQ(hasCyrillic(text->getString()), language == "RU") << text->getString();
            }
        }
    }
}

TEST_F(MenuSceneContractTest, SettingsPanelIsHeldHiddenWithItsRowsAndTheGate) {
    SceneContract menu("MenuScene.csb");
    menu.expect<SettingsLayer>("settingsLayer");
    menu.expectVisible("settingsLayer", false);
    menu.expect<axle::Button>("settingsLayer/Level1/RatingBtn");
    menu.expect<axle::CheckBox>("settingsLayer/Level1/Sound");
    menu.expect<axle::Button>("settingsLayer/Level4/Exit");

    auto* gate = menu.expect<CalculatorLayer>("settingsLayer/CalculatorLayer");
    ASSERT_NE(gate, nullptr);
    // Two named buttons and the ten digits make twelve, all looked up below the gate's BG node.
    std::vector<std::string> buttons{"BtnClose", "BtnOK"};
    for (int digit = 0; digit <= 9; ++digit) buttons.push_back(std::to_string(digit));
    for (const std::string& button : buttons) menu.expect<axle::Button>("BG/" + button, gate);
    menu.expect<axle::Text>("BG/SampleLb", gate);
    menu.expect<axle::Text>("BG/Answer/AnswerLb", gate);
}

TEST_F(MenuSceneContractTest, MoreGamesButtonHasPicturesAndBothLanguagesHidden) {
    SceneContract menu("MenuScene.csb");
    ASSERT_TRUE(menu.loaded());
    std::vector<MoreGamesBtn*> more = descendantsOf<MoreGamesBtn>(menu.root());
    ASSERT_EQ(more.size(), 1u);
    // Without the images node only this count is skipped; the language buttons are still checked.
    if (axle::Node* images = menu.expect("images", more[0])) {
        EXPECT_GE(images->getChildrenCount(), 2u);
    }
    for (const std::string language : {"RU", "EN"}) {
        menu.expect<axle::Button>("btnAds" + language, more[0]);
        menu.expectVisible("btnAds" + language, false, more[0]);
    }
}

TEST_F(MenuSceneContractTest, ShipsTheStoreAddressAndTheMusic) {
    axle::ValueMap links = axle::FileSystem::getInstance()->readValueMapFromFile("links.plist");
    // Checked first, so that the lookups below read an entry that is there.
    ASSERT_EQ(links.count("Android"), 1u);
    EXPECT_EQ(links["Android"].getType(), axle::Value::Type::String);
    EXPECT_TRUE(links["Android"].asString().starts_with("https://")) << links["Android"].asString();
    for (const char* music : {"MenuScene/background1.mp3", "Sounds/SummerSidewalk.mp3"})
        EXPECT_TRUE(axle::FileSystem::getInstance()->isFileExist(music)) << music;
}

}  // namespace
