#include <gtest/gtest.h>

#include "Host.h"
#include "Options.h"
#include "axle/platform/Platform.h"

namespace vroomly::player {
namespace {

// The lock offers the game no way out to a browser; every other run does.
TEST(HostTest, LinksOutAreOfferedOutsideTheLockOnly) {
    struct Case {
        bool headless, kiosk, offered;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, false}}) {
        Options options;
        options.headless = c.headless;
        options.kiosk = c.kiosk;
        options.content = ".";
        Host::configure(options);
        EXPECT_EQ(axle::Platform::areLinksOutOffered(), c.offered) << c.headless << c.kiosk;
    }
    axle::Platform::setLinksOutOffered(true);
    axle::Platform::setDesktopOpenerEnabled(false);
}

}  // namespace
}  // namespace vroomly::player
