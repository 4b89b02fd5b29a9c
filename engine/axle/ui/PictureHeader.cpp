/*
 * Tells PNG from JPEG by the leading bytes and takes the pixel size from the header without
 * decoding. PNG needs only the first 24 bytes, while JPEG is walked through the open stream. A
 * file that cannot be opened stays Unreadable, and one that does not parse becomes NotAPicture.
 * The size limit is applied only in pictureProblem(), so an oversized picture still reads as Ok.
 */
#include "axle/ui/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace axle {
namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

int bigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

PictureHeader fromPng(const unsigned char* header) {
    // The first chunk is the image header, 13 bytes long.
    static constexpr unsigned char kIhdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::size_t i = 0; i < sizeof kIhdr; ++i)
        if (header[8 + i] != kIhdr[i]) return {PictureHeader::Status::NotAPicture};
    std::uint32_t w = bigEndian32(&header[16]), h = bigEndian32(&header[20]);
    // The upper bound keeps both casts to int from turning negative.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return {PictureHeader::Status::NotAPicture};
    return {PictureHeader::Status::Ok, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the JPEG's segments to the first start-of-frame, which carries the size.
PictureHeader fromJpeg(std::ifstream& in) {
    in.seekg(2);
    for (int segments = 0; segments < 4096; ++segments) {
        // Each segment opens with 0xff, its kind and a two-byte length.
        std::array<unsigned char, 4> marker{};
        if (!in.read(reinterpret_cast<char*>(marker.data()), marker.size()) || marker[0] != 0xff) break;
        const int length = bigEndian16(&marker[2]);
        // The length includes its own two bytes; a smaller value would make the seek below go
        // backwards.
        if (length < 2) break;
        const unsigned char kind = marker[1];
        // 0xc4, 0xc8 and 0xcc lie in the frame range but are not frame headers, so they are
        // skipped.
        const bool frame = kind >= 0xc0 && kind <= 0xcf && kind != 0xc4 && kind != 0xc8 && kind != 0xcc;
        if (frame) {
            std::array<unsigned char, 5> sof{};
            if (!in.read(reinterpret_cast<char*>(sof.data()), sof.size())) break;
            // Byte 0 is the sample precision; height comes before width.
            const int h = bigEndian16(&sof[1]), w = bigEndian16(&sof[3]);
            if (w == 0 || h == 0) break;
            return {PictureHeader::Status::Ok, w, h};
        }
        // The length bytes are already read, so a length of 16 skips 14 more.
        in.seekg(length - 2, std::ios::cur);
    }
    return {PictureHeader::Status::NotAPicture};
}

}  // namespace

PictureHeader readPictureHeader(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return {};
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::streamsize got = in.gcount();
    static constexpr std::array<unsigned char, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == 24 && std::equal(kPng.begin(), kPng.end(), header.begin())) return fromPng(header.data());
    if (got >= 4 && header[0] == 0xff && header[1] == 0xd8) {
        // A JPEG shorter than 24 bytes has left the stream in a failed state, in which seeking and
        // reading would not work.
        in.clear();
        return fromJpeg(in);
    }
    return {PictureHeader::Status::NotAPicture};
}

std::string pictureProblem(const std::string& path, const PictureHeader& header) {
    switch (header.status) {
        case PictureHeader::Status::Unreadable:
            return "picture not found: " + path;
        case PictureHeader::Status::NotAPicture:
            return "picture corrupt: " + path + " (not a PNG or JPEG picture)";
        case PictureHeader::Status::Ok:
            break;
    }
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide)
        return "picture too large: " + path + " (" + std::to_string(header.width) + "x" +
               std::to_string(header.height) + ", at most " + std::to_string(kMaxPictureSide) + "x" +
               std::to_string(kMaxPictureSide) + ")";
    return {};
}

}  // namespace axle
