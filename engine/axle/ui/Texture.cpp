/*
 * Holds a picture's paths and size; a declared size never replaces a known one.
 */
#include "axle/ui/Texture.h"

namespace axle {

Texture::Texture(std::string path, std::string fullPath, Size size)
    : _path(std::move(path)), _fullPath(std::move(fullPath)), _size(size) {}

void Texture::declareSize(const Size& size) {
    if (!hasSize()) _size = size;
}

}  // namespace axle
