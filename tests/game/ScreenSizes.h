#pragma once
// The screen shapes every scene is played at. The full 640-point height always shows and the
// visible width follows the screen: 853 points on a 4:3 tablet, 960 on 3:2, 1136 on 16:9 (the
// design size) and about 1422 on a 2.2:1 phone. A parameterised test takes them with
//     INSTANTIATE_TEST_SUITE_P(EveryScreen, SomeTest, ::testing::ValuesIn(kScreenSizes), screenSizeName);

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vroomly::testing {

struct ScreenSize {
    const char* name;
    float width, height;  // pixels
};

inline constexpr ScreenSize kScreenSizes[] = {
    {"Tablet4x3", 1024, 768},
    {"Phone3x2", 960, 640},
    {"Design16x9", 1136, 640},
    {"Phone22x10", 2400, 1080},
};

// Shown in test listings and failures as "Tablet4x3 (1024x768)" rather than as raw bytes.
inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name << " (" << size.width << "x" << size.height << ")";
}

inline std::string screenSizeName(const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.name; }

}  // namespace vroomly::testing
