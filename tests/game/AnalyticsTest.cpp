/*
 * Checks which service lines each analytics, advert and native facade call produces, and in what
 * order. The cases sit in a table of deferred calls, and one loop clears the recorded lines, makes
 * the call and compares the whole list, so an extra or a missing line fails too.
 */
#include <functional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "app/AnalyticsHelper.h"
#include "app/ChartBoostHelper.h"
#include "app/NativeInterface.h"

namespace {

class AnalyticsTest : public vroomly::testing::GameTest {};

TEST_F(AnalyticsTest, EachFacadeCallReachesItsServicesInOrder) {
    struct Case {
        const char* what;
        // Held as a function so that the call happens in the loop, after the clearing, and not
        // while the table is built.
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // Timers go in as seconds and come out as milliseconds: 7 becomes 7000, while 3,000,000 would
    // become 3,000,000,000 and is held at 2147483647, the largest signed 32-bit value. The flurry
    // line joins its parts with spaces, so a label that begins with a space gives two in a row and
    // an empty label leaves one at the end.
    const std::vector<Case> cases{
        {"init", [] { AnalyticsHelper::init(); }, {"service ga.init", "service ga.session", "service flurry.init"}},
        {"screen", [] { AnalyticsHelper::logScreen("MenuScene"); }, {"screen MenuScene"}},
        {"event with a label that begins with a space",
         [] { AnalyticsHelper::logEvent("runScene", "TaxiScene", " new", 0); },
         {"event runScene|TaxiScene| new|0", "service ga.dispatch", "flurry runScene TaxiScene  new"}},
        {"event with an empty label and a negative value",
         [] { AnalyticsHelper::logEvent("All balloons blasted", "FireScene", "", -3); },
         {"event All balloons blasted|FireScene||-3", "service ga.dispatch", "flurry All balloons blasted FireScene "}},
        {"timer in seconds",
         [] { AnalyticsHelper::logTimer("Time On Scene", 7, "JamScene", "Less10sec"); },
         {"timing Time On Scene|7000|JamScene|Less10sec", "service ga.dispatch"}},
        {"timer beyond 32 bits of milliseconds",
         [] { AnalyticsHelper::logTimer("Time On Scene", 3'000'000, "MenuScene", "More1000Sec"); },
         {"timing Time On Scene|2147483647|MenuScene|More1000Sec", "service ga.dispatch"}},
        {"ads init", [] { ChartBoostHelper::init(); }, {"service chartboost.init"}},
        {"more games", [] { ChartBoostHelper::showMoreGamesAds(); }, {"chartboost MoreApp"}},
        {"full-screen ad", [] { NativeInterface::showVideoBanner(); }, {}},
    };
    for (const Case& c : cases) {
        clearServiceCalls();
        c.call();
        EXPECT_EQ(serviceLines(), c.expected) << c.what;
    }
    // This goes to the log and not to the service lines, so the table above cannot see it.
    EXPECT_TRUE(logged("admob enabled"));
}

}  // namespace
