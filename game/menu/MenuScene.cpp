/*
 * Loads the menu from its scene file, wires the page view and the buttons around it, and opens
 * levels by name. Loading happens in init; onEnter looks up the widgets, attaches their handlers
 * and has the pages supply the level names. Turning a page moves the static index, which the play
 * button, nextScene and reloadScene use to pick the name they pass to openSceneByName. Names and
 * index are static, so a level can ask for the next scene after the menu that filled them is gone.
 */
#include "menu/MenuScene.h"

#include <array>
#include <iterator>

#include "app/AnalyticsHelper.h"
#include "audio/NamedSound.h"
#include "axle/core/Engine.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "axle/ui/PageView.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "core/ScenePreloader.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/fire/FireScene.h"
#include "levels/icecream/IcecreamScene.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"
#include "levels/taxi/TaxiScene.h"
#include "menu/CalculatorLayer.h"
#include "menu/GoodnightScene.h"
#include "menu/MoreGamesBtn.h"
#include "menu/PlayTime.h"
#include "menu/SettingsLayer.h"
#include "shell/BalloonLayer.h"

namespace {

// One row of the table: a name, matched by exact, case-sensitive comparison, and the function that
// builds that level's scene.
struct Level {
    const char* name;
    axle::Scene* (*create)();
};

// The names openSceneByName knows, in the order it compares them.
// clang-format off
constexpr Level kLevels[] = {
    {"TaxiScene", &TaxiScene::createScene},
    {"DemolitionScene", &DemolitionScene::createScene},
    {"FireScene", &FireScene::createScene},
    {"IcecreamScene", &IcecreamScene::createScene},
    {"ConstructionScene", &ConstructionScene::createScene},
    {"JamScene", &JamScene::createScene},
    {"ChristmassScene", &ChristmasScene::createScene},  // double s: the name the Christmas page carries
};
// clang-format on

std::array<MenuScene::LevelFactory, std::size(kLevels)>& testFactories() {
    // One slot per row of kLevels, at the same index. A slot starts empty, which means that the
    // level's own function is used.
    static std::array<MenuScene::LevelFactory, std::size(kLevels)> factories;
    return factories;
}

bool isEnded(axle::Widget::TouchEventType type) { return type == axle::Widget::TouchEventType::Ended; }

}  // namespace

axle::Scene* MenuScene::createScene() { return AScene::wrapInScene<MenuScene>(); }

bool MenuScene::init() {
    if (!AScene::init()) return false;
    // Both readers are registered before the file is read, so that the load can build nodes of
    // these classes.
    ACustomObjectReader<SettingsLayer>::registerReader("SettingsLayer");
    ACustomObjectReader<MoreGamesBtn>::registerReader("MoreGamesBtn");

    axle::Node* root = axle::SceneReader::createNodeWithFile("MenuScene.csb");
    if (!root) return false;
    axle::LayoutPass::fillScreen(root);
    // Only direct children that are layers are stretched. This comes before apply, so that the
    // layout is worked out within the stretched sizes.
    for (axle::Node* child : root->getChildren())
        if (dynamic_cast<axle::Layer*>(child)) axle::LayoutPass::fillScreen(child);
    axle::LayoutPass::apply(root);
    setSceneNode(root);
    return true;
}

void MenuScene::onEnter() {
    AScene::onEnter();
    AnalyticsHelper::logScreen("MenuScene");
    // While the child looks at the menu: the level picked next opens from read files.
    ScenePreloader::startOn(this);
    BalloonLayer::buildAheadOn(this);

    auto* pages = _sceneNode->getChildByName<axle::PageView*>("ScrollMenu");
    if (pages) {
        pages->setCustomTurnThreshold(0.1f);
        pages->setUsingCustomTurnThreshold(true);
    }

    if (auto* settings = _sceneNode->getChildByName<axle::Button*>("SettingsBtn")) {
        settings->addTouchEventListener([this](axle::Ref*, axle::Widget::TouchEventType type) {
            if (!isEnded(type)) return;
            // The panel is looked up at the tap, so in a scene without one the button does
            // nothing.
            if (auto* panel = _sceneNode->getChildByName<SettingsLayer*>("settingsLayer")) panel->ShowLayer();
        });
    }

    _leftButton = _sceneNode->getChildByName<axle::Button*>("BtnLeft");
    _rightButton = _sceneNode->getChildByName<axle::Button*>("BtnRight");
    auto* play = _sceneNode->getChildByName<axle::Button*>("BtnPlay");
    _clickSound = ComAudioEffectWrapper::audioByName(_sceneNode, "btn", false);

    if (_leftButton && pages) {
        _leftButton->addTouchEventListener([this, pages](axle::Ref*, axle::Widget::TouchEventType type) {
            // At page 0 there is nothing to the left, so neither the sound nor the scroll starts.
            if (!isEnded(type) || pages->getCurrentPageIndex() < 1) return;
            _clickSound.playOnce();
            pages->scrollToPage(pages->getCurrentPageIndex() - 1);
        });
    }
    if (_rightButton && pages) {
        _rightButton->addTouchEventListener([this, pages](axle::Ref*, axle::Widget::TouchEventType type) {
            // With 7 pages, index 6 gives 6 + 1 >= 7 and the tap is dropped; index 5 scrolls on to
            // 6. The cast keeps the comparison signed.
            if (!isEnded(type) || pages->getCurrentPageIndex() + 1 >= static_cast<int>(pages->getPageCount())) return;
            _clickSound.playOnce();
            pages->scrollToPage(pages->getCurrentPageIndex() + 1);
        });
    }
    if (play) {
        play->addTouchEventListener([this](axle::Ref*, axle::Widget::TouchEventType type) {
            if (!isEnded(type)) return;
            // Nobody owns this sound: the level replaces the menu at once and the tune plays on.
            startNamedSound(_sceneNode, "btnPlay");
            reloadScene();
        });
    }

    // The pages go first: they reset the index and fill the names from which the arrow state is
    // worked out.
    if (pages) setUpPages(pages);
    updateScrollButtonsState();
    // Home from a level, or a start, after the day's time ran out.
    if (PlayTime::isUsedUp()) GoodnightScene::open();
}

// Checks what is on the screen at the moment of the call; a menu without a panel counts as one
// whose panel is closed.
bool MenuScene::givesWayToGoodnight() const {
    auto* panel = _sceneNode->getChildByName("settingsLayer");
    return !(panel && panel->isVisible()) && !CalculatorLayer::isAnyShown();
}

void MenuScene::setUpPages(axle::PageView* pages) {
    pages->addEventListener([this, pages](axle::Ref*, axle::PageView::EventType type) {
        if (type != axle::PageView::EventType::TurningPage) return;
        // The index follows the page in view, so play opens the level the child is looking at.
        _currentSceneIndex = pages->getCurrentPageIndex();
        updateScrollButtonsState();
    });

    if (_sceneNames.empty()) {
        // One entry per page, in page order, so that a page index serves directly as an index into
        // the names.
        for (axle::Node* page : pages->getPages())
            _sceneNames.emplace_back(AUtils::readUserData(page->getChildByName("Btn")));
    }

    // Index and page view are reset together; otherwise play could open a level other than the one
    // on the page shown.
    _currentSceneIndex = 0;
    pages->setCurrentPageIndex(0);

    for (axle::Node* page : pages->getPages()) {
        if (axle::Node* description = AUtils::findLocalisedChild(page, "Description")) description->setVisible(true);
        auto* button = page->getChildByName<axle::Button*>("Btn");
        if (!button) continue;
        button->setEnabled(true);
        axle::log::debug("Menu item: %s", AUtils::readUserData(button).c_str());
        button->addTouchEventListener([pages](axle::Ref* sender, axle::Widget::TouchEventType type) {
            auto* pressed = dynamic_cast<axle::Node*>(sender);
            int index = pages->indexOfPage(pressed->getParent());
            std::string name = AUtils::readUserData(pressed);
            if (!isEnded(type)) return;
            openSceneByName(name);
            // A tap on a page's own button also sets the index, so that nextScene and reloadScene
            // carry on from this level.
            _currentSceneIndex = index;
        });
    }
}

// Enabling both first undoes what an earlier page left behind. With 7 names, index 0 turns the
// left one off and index 6 the right one, since 6 + 1 == 7; a single page turns both off. Nothing
// changes unless both buttons were found.
void MenuScene::updateScrollButtonsState() {
    if (!_leftButton || !_rightButton) return;
    _leftButton->setEnabled(true);
    _rightButton->setEnabled(true);
    if (_currentSceneIndex == 0) _leftButton->setEnabled(false);
    if (_currentSceneIndex + 1 == static_cast<int>(_sceneNames.size())) _rightButton->setEnabled(false);
}

void MenuScene::openSceneByName(const std::string& name) {
    // The day's play time is used up: the goodnight scene comes instead of any level.
    if (PlayTime::isUsedUp()) {
        // The table is searched here too, so that a name that is no level does not bring up the
        // goodnight scene.
        for (const Level& level : kLevels)
            if (name == level.name) GoodnightScene::open();
        return;
    }
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        if (name != kLevels[i].name) continue;
        // A factory set by a test wins over the level's own function. A null function pointer
        // gives an empty LevelFactory, which the next line catches before it could be called.
        LevelFactory create = testFactories()[i] ? testFactories()[i] : LevelFactory(kLevels[i].create);
        if (!create) return;
        axle::Scene* level = create();
        // Checked before the screen is logged and the scene replaced, so a level that failed to
        // load is neither reported nor shown.
        if (!AScene::loadedIn(level)) {
            leaveForTheMenu(name);
            return;
        }
        AnalyticsHelper::logScreen("GameScene");
        axle::Engine::getInstance()->replaceScene(level);
        return;
    }
}

void MenuScene::leaveForTheMenu(const std::string& name) {
    // The loader has said what is wrong with the file; an empty scene would leave the child nothing to tap.
    axle::log::error("Level %s could not be loaded; the menu stays", name.c_str());
    axle::Engine* engine = axle::Engine::getInstance();
    // A menu that is already running stays as it is, on its current page. From another scene a
    // fresh menu is made, which sets the index back to 0 when it enters.
    if (dynamic_cast<MenuScene*>(AScene::loadedIn(engine->getRunningScene()))) return;
    engine->replaceScene(createScene());
}

// The index moves before the level opens, so it stays advanced when the goodnight scene comes
// instead. With 7 names, 6 becomes 7 and wraps to 0.
void MenuScene::nextScene() {
    if (_sceneNames.empty()) return;
    ++_currentSceneIndex;
    if (_currentSceneIndex >= static_cast<int>(_sceneNames.size())) _currentSceneIndex = 0;
    openSceneByName(_sceneNames[static_cast<std::size_t>(_currentSceneIndex)].asString());
}

void MenuScene::reloadScene() {
    // Also covers the time before a menu has filled the names: index 0 against size 0 returns at
    // once.
    if (_currentSceneIndex < 0 || _currentSceneIndex >= static_cast<int>(_sceneNames.size())) return;
    openSceneByName(_sceneNames[static_cast<std::size_t>(_currentSceneIndex)].asString());
}

bool MenuScene::setLevelFactoryForTesting(const std::string& name, LevelFactory factory) {
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        if (name != kLevels[i].name) continue;
        testFactories()[i] = std::move(factory);
        return true;
    }
    return false;
}

// The slots are static, so a factory left in one would carry over into the next test.
void MenuScene::clearLevelFactoriesForTesting() {
    for (LevelFactory& factory : testFactories()) factory = nullptr;
}
