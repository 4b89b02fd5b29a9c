/*
 * Opens the text file a play session is written to and gives it a head: the command that replays
 * it, then any script the session followed.
 */
#include "PlayRecord.h"

#include <cctype>
#include <cerrno>
#include <cstring>

std::FILE* openPlayRecord(const std::string& path, const std::string& player, unsigned seed, double epoch, int width,
                          int height, const std::string& followed, std::string& error) {
    std::FILE* record = std::fopen(path.c_str(), "w");
    if (!record) {
        error = "cannot write the record '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::string title = player;
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    std::fprintf(record, "# %s: vroomly --headless --seed %u --epoch %.0f --size %dx%d --script THIS_FILE\n",
                 title.c_str(), seed, epoch, width, height);
    if (!followed.empty()) {
        std::string script = followed;
        // A byte order mark means nothing in mid-file, after the title.
        if (script.starts_with("\xEF\xBB\xBF")) script.erase(0, 3);
        if (!script.ends_with('\n')) script += '\n';
        std::fprintf(record, "# The script the %s followed:\n%s# The %s from here:\n", player.c_str(), script.c_str(),
                     player.c_str());
    }
    // The head reaches the file even if the run dies before its first line.
    std::fflush(record);
    return record;
}
