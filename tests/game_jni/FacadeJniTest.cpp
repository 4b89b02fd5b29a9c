/*
 * Sends analytics and ad calls through the game's C++ façades into a real Java VM, then asks the
 * Java classes what they received. The Java side keeps the last call and running counts, so tests
 * read the last call right after making it and compare counts with a value taken beforehand.
 */
#include <string>

#include "JavaVmTest.h"
#include "app/AJniHelper.h"
#include "app/AnalyticsHelper.h"
#include "app/NativeInterface.h"

namespace {

constexpr const char* kActivity = "com/vroomly/game/AppActivity";
constexpr const char* kAnalytics = "com/vroomly/game/AnalyticsHelper";

class FacadeJniTest : public vroomly::testing::JavaVmTest {
protected:
    // The last call the Java analytics helper received: its name, texts and number.
    static std::string lastCall() {
        // Joins the parts with bars, as in "sendScreen|MenuScene|0". Text slots that the call did
        // not fill come back as "<null>" and are left out, while an empty text is kept and shows
        // as two bars in a row.
        std::string out = callText(kAnalytics, "lastCall", "()Ljava/lang/String;");
        for (jint i = 0; i < 3; ++i) {
            std::string text = callText(kAnalytics, "lastText", "(I)Ljava/lang/String;", i);
            if (text != "<null>") out += "|" + text;
        }
        return out + "|" + std::to_string(callLong(kAnalytics, "lastNumber"));
    }
    static jint analyticsCalls() { return callInt(kAnalytics, "callCount"); }
    static jint ads() { return callInt(kActivity, "fullScreenAdCount"); }
};

TEST_F(FacadeJniTest, AnalyticsReachTheJavaHelperWithItsArgumentOrder) {
    AnalyticsHelper::logScreen("MenuScene");
    EXPECT_EQ(lastCall(), "sendScreen|MenuScene|0");

    AnalyticsHelper::logEvent("runScene", "TaxiScene", " new", 0);
    EXPECT_EQ(lastCall(), "sendEvent|runScene|TaxiScene| new|0");
    AnalyticsHelper::logEvent("All balloons blasted", "Такси", "", -5);
    EXPECT_EQ(lastCall(), "sendEvent|All balloons blasted|Такси||-5");
    // The lowest 32-bit int is written as a subtraction because 2147483648 alone does not fit an
    // int. It must keep its sign when widened to Java's long.
    AJniHelper::logEvent("runScene", "FireScene", "restart", -2147483647 - 1);
    EXPECT_EQ(lastCall(), "sendEvent|runScene|FireScene|restart|-2147483648");

    // Java takes the milliseconds last.
    AnalyticsHelper::logTimer("Time On Scene", 7, "JamScene", "Less10sec");
    // The façade takes seconds as its second argument: 7 becomes 7000 milliseconds and moves
    // behind the texts.
    EXPECT_EQ(lastCall(), "sendTimer|Time On Scene|JamScene|Less10sec|7000");
}

TEST_F(FacadeJniTest, FullScreenAdCallsTheMainActivity) {
    jint before = ads();
    NativeInterface::showVideoBanner();
    EXPECT_EQ(ads(), before + 1);
}

TEST_F(FacadeJniTest, EveryCallReleasesTheLocalReferencesItMade) {
    // -Xcheck:jni warns once the references this thread holds pass its capacity.
    jint before = analyticsCalls();
    for (int i = 0; i < 50; ++i) {
        AJniHelper::logScreen("MenuScene");
        AJniHelper::logEvent("runScene", "TaxiScene", " new", i);
        AJniHelper::logTimer("Time On Scene", i, "TaxiScene", "Less10sec");
        AJniHelper::showVideoBanner();
    }
    // Each round makes three analytics calls, so 50 rounds add 150. The banner has its own counter
    // in the activity class and is not part of this sum.
    EXPECT_EQ(analyticsCalls(), before + 150);
}

TEST_F(FacadeJniTest, WithoutAVmNothingIsCalled) {
    jint calls = analyticsCalls();
    jint shown = ads();
    // The VM is taken away only for the façade calls and put back before the counts are compared.
    // The calls in between use no fatal assertion, which would return early and leave later tests
    // without a VM.
    axle::Jni::setJavaVM(nullptr);
    AnalyticsHelper::logScreen("MenuScene");
    AnalyticsHelper::logEvent("runScene", "TaxiScene", " new", 0);
    AnalyticsHelper::logTimer("Time On Scene", 7, "TaxiScene", "Less10sec");
    NativeInterface::showVideoBanner();
    axle::Jni::setJavaVM(sVm);
    EXPECT_EQ(analyticsCalls(), calls);
    EXPECT_EQ(ads(), shown);
}

}  // namespace
