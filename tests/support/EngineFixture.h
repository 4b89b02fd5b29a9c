#pragma once
// A fresh engine per test, a simulated clock, and helpers to step frames and touch the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/platform/Log.h"

namespace axle::testing {

constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine* engine() const { return Engine::getInstance(); }
    // Runs a fresh scene (entered at once) and returns it.
    Scene* runScene();
    void stepFrames(int frames);
    // Frames at 1/60 s until `seconds` have passed (rounded to whole frames).
    void stepSeconds(float seconds);

    // One finger: down, then up a frame later at the same place.
    void tap(Vec2 point, int id = 0);
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);

    // Log lines written since SetUp.
    const std::vector<LogLine>& logLines() const { return _log; }
    bool logged(const std::string& text) const;

private:
    std::vector<LogLine> _log;
    int _recorder = 0;
};

}  // namespace axle::testing
