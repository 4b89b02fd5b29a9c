/*
 * Keeps a minimum gap between full-screen ads with one stored 32-bit time stamp. Start-up writes
 * the stamp, and a later ad request compares it with the clock, rewriting it when an ad is shown
 * or the clock has gone back.
 */
#include "app/AdPacing.h"

#include "app/NativeInterface.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Settings.h"

int AdPacing::stamp(std::int64_t seconds) { return static_cast<int>(static_cast<std::uint32_t>(seconds)); }

int AdPacing::secondsSince(int stamp, std::int64_t now) {
    // Unsigned subtraction wraps modulo 2^32, so a stamp of 2147483647 and a now of 2147483648
    // still differ by 1.
    const std::uint32_t difference = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(stamp);
    return static_cast<int>(difference);
}

void AdPacing::startClock() {
    axle::Settings::getInstance()->setInteger(NativeInterface::kLastAdTimeKey,
                                              stamp(axle::Clock::nowSeconds() - kLaunchHeadStart));
}

void AdPacing::showAdWhenDue() {
    axle::Settings* settings = axle::Settings::getInstance();
    const std::int64_t now = axle::Clock::nowSeconds();
    const int elapsed = secondsSince(settings->getInteger(NativeInterface::kLastAdTimeKey, 0), now);
    if (elapsed < 0) {
        settings->setInteger(NativeInterface::kLastAdTimeKey, stamp(now));
        return;
    }
    if (elapsed <= kPause) return;
    NativeInterface::showVideoBanner();
    settings->setInteger(NativeInterface::kLastAdTimeKey, stamp(now));
}
