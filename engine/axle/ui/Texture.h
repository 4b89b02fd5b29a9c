#pragma once
// A picture by path, shared by every sprite that shows it. Headless, a texture
// knows its size (read from the image header) but holds no pixels; a renderer
// loads those by path.

#include <string>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"

namespace axle {

class Texture : public Ref {
public:
    // The path content asked for, and the file it resolved to ("" when missing).
    const std::string& getPath() const { return _path; }
    const std::string& getFullPath() const { return _fullPath; }
    // In points; zero when the file is missing and no size has been declared.
    const Size& getSize() const { return _size; }
    bool hasSize() const { return _size.width > 0 || _size.height > 0; }
    // A size from content (a scene file) for a picture whose file cannot be measured.
    void declareSize(const Size& size);

private:
    friend class TextureCache;
    Texture(std::string path, std::string fullPath, Size size);
    std::string _path;
    std::string _fullPath;
    Size _size;
};

}  // namespace axle
