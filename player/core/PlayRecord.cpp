/*
 * Starts the replay script of a random player and formats the values written into it. The opened
 * stream passes to the caller, who must close it; points and times are rounded before Script's
 * formatters turn them into text.
 */
#include "PlayRecord.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "Script.h"
#include "axle/core/Node.h"

namespace vroomly::player {

std::FILE* openPlayRecord(const std::string& path, const std::string& player, unsigned seed, double epoch, int width,
                          int height, const std::string& followed, std::string& error) {
    std::FILE* record = std::fopen(path.c_str(), "w");
    if (!record) {
        error = "cannot write the record '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::string title = player;
    // The cast keeps toupper defined for bytes that are negative as plain char.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    // %.0f writes whole seconds: an epoch of 10.7 becomes 11.
    std::fprintf(record, "# %s: vroomly --headless --seed %u --epoch %.0f --size %dx%d --script THIS_FILE\n",
                 title.c_str(), seed, epoch, width, height);
    if (!followed.empty()) {
        std::string script = followed;
        if (script.starts_with("\xEF\xBB\xBF")) script.erase(0, 3);
        // Without a final newline, the marker below would join the script's last line.
        if (!script.ends_with('\n')) script += '\n';
        std::fprintf(record, "# The script the %s followed:\n%s# The %s from here:\n", player.c_str(), script.c_str(),
                     player.c_str());
    }
    // Flushed so the head survives a later crash.
    std::fflush(record);
    return record;
}

std::string recordPoint(axle::Vec2 point) {
    // 12.34 becomes 123.4, rounds to 123 and gives 12.3.
    return pointArgument(axle::Vec2(std::round(point.x * 10) / 10, std::round(point.y * 10) / 10));
}

std::string recordSeconds(double seconds) { return secondsArgument(std::round(seconds * 100) / 100); }

// `node` must not be null.
axle::Rect worldBox(const axle::Node* node) {
    const axle::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(axle::Rect(0, 0, size.width, size.height));
}

}  // namespace vroomly::player
