/*
 * Keeps the day's play time as stored whole seconds plus a fraction in memory. Frames feed count,
 * which adds to that fraction and passes it to store every few seconds; isUsedUp compares the sum
 * with the allowance. The calls that read or change a day's figures go through rollOver first.
 */
#include "menu/PlayTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "axle/platform/Clock.h"
#include "axle/platform/Settings.h"
#include "menu/CalculatorLayer.h"
#include "menu/PlayTimeLayer.h"

namespace {

axle::Settings* settings() { return axle::Settings::getInstance(); }

}  // namespace

int PlayTime::today() {
    std::time_t now = static_cast<std::time_t>(axle::Clock::nowSeconds());
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0. The year weighs most, so a later day always
    // gives a larger number and rollOver can compare with <=.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void PlayTime::rollOver() {
    const int day = today();
    if (day <= settings()->getInteger(kDayKey, 0)) return;
    // The part not stored yet belongs to the earlier day and is dropped with it.
    _unstored = 0;
    settings()->setInteger(kUsedKey, 0);
    settings()->setInteger(kAddedKey, 0);
    settings()->setInteger(kDayKey, day);
}

int PlayTime::getMinutesADay() {
    const int minutes = settings()->getInteger(kMinutesKey, 0);
    // A stored number that is not among the choices, such as 25, counts as off.
    return std::find(std::begin(kChoices), std::end(kChoices), minutes) != std::end(kChoices) ? minutes : 0;
}

void PlayTime::setMinutesADay(int minutes) {
    if (std::find(std::begin(kChoices), std::end(kChoices), minutes) == std::end(kChoices)) return;
    rollOver();
    settings()->setInteger(kMinutesKey, minutes);
}

void PlayTime::addMinutesToday(int minutes) {
    if (minutes <= 0) return;
    // Without this, minutes added just after midnight would go to the old day and be wiped by the
    // next rollOver.
    rollOver();
    store();
    const int added = std::max(0, settings()->getInteger(kAddedKey, 0));
    settings()->setInteger(kAddedKey, std::min(added + minutes, 24 * 60));
    _over = 0;
}

double PlayTime::getSecondsUsed() {
    rollOver();
    return std::max(0, settings()->getInteger(kUsedKey, 0)) + _unstored;
}

bool PlayTime::isUsedUp() {
    if (!isOn()) return false;
    // With 10 minutes a day and 15 added, 60 * 25 allows 1500 seconds.
    const double allowed = 60.0 * (getMinutesADay() + std::max(0, settings()->getInteger(kAddedKey, 0)));
    return getSecondsUsed() >= allowed;
}

void PlayTime::count(double seconds) {
    if (!isOn() || !(seconds > 0) || CalculatorLayer::isAnyShown() || PlayTimeLayer::isShown()) return;
    // Past the limit only the overtime grows; the seconds used stay as they are.
    if (isUsedUp()) {
        _over += seconds;
        return;
    }
    _unstored += seconds;
    if (isUsedUp()) {
        // Rounded up, so a restart finds the day over too.
        _unstored = std::ceil(_unstored);
        store();
    } else if (_unstored >= kStoreEverySeconds) {
        store();
    }
}

void PlayTime::store() {
    if (_unstored < 1) return;
    // Settings hold integers, so 5.3 stores 5 and keeps 0.3 for the next call. The stored total
    // stops at 86400, a full day.
    const double whole = std::floor(_unstored);
    _unstored -= whole;
    const int used = std::max(0, settings()->getInteger(kUsedKey, 0));
    settings()->setInteger(kUsedKey, std::min(used + static_cast<int>(whole), 24 * 60 * 60));
}

void PlayTime::resetForTesting() {
    _unstored = 0;
    _over = 0;
}
