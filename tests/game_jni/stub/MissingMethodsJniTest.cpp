#include "JavaVmTest.h"
#include "app/AJniHelper.h"
#include "app/AnalyticsHelper.h"
#include "app/NativeInterface.h"

namespace {

class MissingMethodsJniTest : public vroomly::testing::JavaVmTest {};

// Java classes that lack the methods (or have other signatures): every call does
// nothing, leaves no exception behind and the game goes on.
TEST_F(MissingMethodsJniTest, CallsToMethodsThatAreNotThereDoNothing) {
    AnalyticsHelper::logScreen("MenuScene");
    AnalyticsHelper::logEvent("runScene", "TaxiScene", " new", 0);
    AnalyticsHelper::logTimer("Time On Scene", 7, "TaxiScene", "Less10sec");
    NativeInterface::showVideoBanner();
    EXPECT_FALSE(sEnv->ExceptionCheck());
    EXPECT_EQ(callInt(AJniHelper::kAnalyticsClass, "callCount"), 0);
    EXPECT_EQ(callInt(AJniHelper::kActivityClass, "fullScreenAdCount"), 0);
}

}  // namespace
