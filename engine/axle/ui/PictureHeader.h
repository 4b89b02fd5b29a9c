#pragma once
// A picture's size read from its file's header, before any pixel is decoded: how a texture is
// measured headless, and how a renderer refuses a picture too large to decode.

#include <string>

namespace axle {

struct PictureHeader {
    enum class Status { Ok, Unreadable, NotAPicture };
    Status status = Status::Unreadable;
    int width = 0, height = 0;
};

// The largest side a picture may have, in pixels: the game's art is at most 3200 wide.
constexpr int kMaxPictureSide = 4096;

// Reads a PNG's or a JPEG's header; NotAPicture for a file that is neither or whose header is broken.
PictureHeader readPictureHeader(const std::string& fullPath);

// Why the picture `path` with this header cannot be decoded, as a log line; "" when it can.
std::string pictureProblem(const std::string& path, const PictureHeader& header);

}  // namespace axle
