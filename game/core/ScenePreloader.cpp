/*
 * Walks a build-made list of scene files with one process-wide cursor, handing one name to
 * SceneReader on each scheduler call. Because the position belongs to no host, a host that leaves
 * midway is simply followed by the next one, which resumes at the same file.
 */
#include "core/ScenePreloader.h"

#include <iterator>

#include "axle/core/Node.h"
#include "axle/scene/SceneReader.h"

namespace {

// Every scene file under the content's "res" folder, listed by the build.
constexpr const char* kShippedSceneFiles[] = {
#include "ShippedSceneFiles.inc"
};

constexpr const char* kScheduleKey = "ScenePreloader";

int& cursor() {
    static int next = 0;
    return next;
}

}  // namespace

void ScenePreloader::startOn(axle::Node* host) {
    if (!host || cursor() >= total() || host->isScheduled(kScheduleKey)) return;
    host->schedule(
        [host](float) {
            // Two hosts can share the cursor, so the end is checked again before indexing.
            if (cursor() < total()) axle::SceneReader::preloadFile(kShippedSceneFiles[cursor()++]);
            if (cursor() >= total()) host->unschedule(kScheduleKey);
        },
        0, kScheduleKey);
}

int ScenePreloader::preloaded() { return cursor(); }

int ScenePreloader::total() { return static_cast<int>(std::size(kShippedSceneFiles)); }

const char* ScenePreloader::file(int index) { return index >= 0 && index < total() ? kShippedSceneFiles[index] : ""; }
