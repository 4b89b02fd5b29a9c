/*
 * Gives the texture cache files that hold little more than a PNG or JPEG header and checks the
 * size read from them and the log line for pictures that are too large or unreadable. Each case is
 * written to a temporary search directory, loaded through addImage and also read directly with
 * readPictureHeader, so both routes must agree. The log is kept across the cases, which lets the
 * end check that a repeated request is not reported twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/PictureHeader.h"
#include "axle/ui/TextureCache.h"

namespace axle {
namespace {

// Takes ints because values such as 0x89 would be a narrowing error in a list of signed chars.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A PNG's signature and image header chunk claiming `w` by `h`, and nothing after it.
std::string pngHeader(unsigned w, unsigned h) {
    // The chunk length of 13 covers two four-byte sizes and the five bytes appended at the end.
    std::string out = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    // Most significant byte first: 4097 becomes 0, 0, 16, 1.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
    return out + bytes({8, 6, 0, 0, 0});
}

// A JPEG's start, one application segment, then a start-of-frame claiming `w` by `h`.
std::string jpegHeader(int w, int h) {
    // Height precedes width, and each takes two bytes, high one first: 300 becomes 1, 44. The 4
    // counts its own two bytes plus J and F.
    return bytes({0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 11, 8, h >> 8, h & 0xff, w >> 8, w & 0xff, 3});
}

using PictureHeaderTest = testing::EngineTest;

TEST_F(PictureHeaderTest, SizeComesFromTheHeaderAndABadOneIsNamed) {
    struct Case {
        const char* name;
        std::string content;
        const char* line;  // the log line, "" for a picture that can be decoded
        Size size;
    };
    // 4096 is still accepted and 4097 is not, even when only one side exceeds it. The cut PNG
    // keeps 12 bytes, ending just before its chunk name.
    const Case cases[] = {
        {"small.png", pngHeader(64, 32), "", Size(64, 32)},
        {"edge.png", pngHeader(4096, 4096), "", Size(4096, 4096)},
        {"photo.jpg", jpegHeader(300, 200), "", Size(300, 200)},
        {"huge.png", pngHeader(60000, 60000),
         "picture too large: huge.png (60000x60000, at most 4096x4096) (wanted by a test)", Size(60000, 60000)},
        {"wide.png", pngHeader(4097, 10), "picture too large: wide.png (4097x10, at most 4096x4096) (wanted by a test)",
         Size(4097, 10)},
        {"text.png", "not a picture at all, only words",
         "picture corrupt: text.png (not a PNG or JPEG picture) (wanted by a test)", Size()},
        {"cut.png", pngHeader(64, 32).substr(0, 12),
         "picture corrupt: cut.png (not a PNG or JPEG picture) (wanted by a test)", Size()},
        {"empty.png", "", "picture corrupt: empty.png (not a PNG or JPEG picture) (wanted by a test)", Size()},
    };
    testing::TempDir dir;
    FileSystem::getInstance()->setSearchPaths({dir.path().string()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.content);
        Texture* texture = TextureCache::shared().addImage(c.name, "a test");
        // A refused picture still yields a texture, with the size its header claims or an empty
        // one.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getSize(), c.size);
        // The problem text lacks the requester, so the expected line is cut at " (wanted"; an
        // empty line stays empty.
        EXPECT_EQ(pictureProblem(c.name, readPictureHeader(dir.file(c.name))),
                  std::string(c.line).substr(0, std::string(c.line).find(" (wanted")));
        EXPECT_EQ(logged(c.line), *c.line != 0);
    }
    TextureCache::shared().addImage("huge.png", "another");  // once per picture
    int told = 0;
    // rfind from position 0 tests for a prefix, and each match adds 1.
    for (const LogLine& line : logLines()) told += line.text.rfind("picture too large: huge.png", 0) == 0;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace axle
