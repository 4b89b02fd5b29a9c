// Every picture the shipped scene files ask for is there and can be decoded.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "axle/ui/TextureCache.h"

namespace vroomly::testing {
namespace {

// Pushes a string found under one of the keys, then walks into each value whatever its key, so
// pictures nested at any depth are reached. A key holding an object adds nothing itself:
// {"normal": {"texture": "a.png"}} yields just "a.png". Strings and numbers end the recursion, and
// repeated names are kept.
void collectPictures(const nlohmann::json& record, std::vector<std::string>& out) {
    static const char* const kKeys[] = {"texture", "normal", "pressed", "disabled", "box", "mark", "backgroundImage"};
    if (record.is_object()) {
        for (const char* key : kKeys)
            if (record.contains(key) && record[key].is_string()) out.push_back(record[key].get<std::string>());
        for (const auto& [key, value] : record.items()) collectPictures(value, out);
    } else if (record.is_array()) {
        for (const auto& value : record) collectPictures(value, out);
    }
}

using ShippedPicturesTest = ShippedContentTest;

TEST_F(ShippedPicturesTest, EveryPictureASceneFileNamesIsFoundAndDecodable) {
    const std::filesystem::path res = std::filesystem::path(VROOMLY_CONTENT_DIR) / "res";
    int files = 0, pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions switched off, malformed JSON comes back as a discarded value, which lets
        // the assertion below name the file.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        if (!doc.contains("root")) continue;
        std::vector<std::string> wanted;
        collectPictures(doc["root"], wanted);
        ++files;
        for (const std::string& picture : wanted) {
            ++pictures;
            axle::TextureCache::shared().addImage(picture, entry.path().filename().string());
        }
    }
    // These floors keep the test from passing when the directory walk finds few or no scenes.
    EXPECT_GT(files, 20);
    EXPECT_GT(pictures, 100);
    // The loads above are judged by the log: rfind with position 0 returns 0 exactly when the line
    // begins with "picture ".
    for (const axle::LogLine& line : logLines()) EXPECT_NE(line.text.rfind("picture ", 0), 0u) << line.text;
}

}  // namespace
}  // namespace vroomly::testing
