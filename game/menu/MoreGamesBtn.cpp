#include "menu/MoreGamesBtn.h"

#include "app/ChartBoostHelper.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Random.h"
#include "axle/ui/Button.h"
#include "core/AUtils.h"
#include "menu/ParentalGate.h"

void MoreGamesBtn::onEnter() {
    Layer::onEnter();
    if (!axle::Platform::areLinksOutOffered()) {
        setVisible(false);
        return;
    }
    showNextBtn(0);
    if (auto* button = dynamic_cast<axle::Button*>(AUtils::findLocalisedChild(this, "btnAds"))) {
        button->setVisible(true);
        // On the release only, like every other button of the game: one tap asks for one ad.
        button->addTouchEventListener([](axle::Ref*, axle::Widget::TouchEventType type) {
            if (type != axle::Widget::TouchEventType::Ended) return;
            // Without a gate to ask, a store build for children opens nothing.
            if (_gateFirst)
                ParentalGate::ask(&ChartBoostHelper::showMoreGamesAds);
            else
                ChartBoostHelper::showMoreGamesAds();
        });
    }
    schedule([this](float elapsed) { showNextBtn(elapsed); }, kPictureSeconds, "showNextBtn");
}

void MoreGamesBtn::showNextBtn(float elapsed) {
    (void)elapsed;
    axle::Node* images = getChildByName("images");
    if (!images || images->getChildrenCount() == 0) return;
    for (axle::Node* picture : images->getChildren()) picture->setVisible(false);
    const auto count = static_cast<long>(images->getChildrenCount());
    images->getChildren()[static_cast<std::size_t>(axle::Random::lrand48() % count)]->setVisible(true);
}
