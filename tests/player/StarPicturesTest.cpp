// The stars of the stars panel read without colour: a lit star is solid gold, an unlit one an
// outline round a dark hollow, and their middles differ at least 3:1 in relative luminance as
// they show on the panel.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Rgb {
    double r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            _image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (_image) SDL_FreeSurface(_image);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return _image != nullptr; }
    int width() const { return _image->w; }
    int height() const { return _image->h; }
    // The pixel at (x, y) from the top left laid over `under`.
    Rgb over(int x, int y, Rgb under) const {
        const Uint8* p = static_cast<const Uint8*>(_image->pixels) + y * _image->pitch + x * 4;
        const double a = p[3] / 255.0;
        return {p[0] * a + under.r * (1 - a), p[1] * a + under.g * (1 - a), p[2] * a + under.b * (1 - a)};
    }

private:
    SDL_Surface* _image = nullptr;
};

double luminance(Rgb c) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Mean luminance of a box of the picture laid over `under`.
double meanLuminance(const Picture& picture, int x0, int y0, int x1, int y1, Rgb under) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count) sum += luminance(picture.over(x, y, under));
    return sum / count;
}

TEST(StarPicturesTest, AnUnlitStarIsAnOutlineAtLeastThreeTimesDarkerThanALitOne) {
    const std::string dir = std::string(VROOMLY_CONTENT_DIR) + "/res/GameMenuLayer/";
    const Picture lit(dir + "star_on.png"), unlit(dir + "star_off.png"), panel(dir + "stars_panel.png");
    ASSERT_TRUE(lit.loaded() && unlit.loaded() && panel.loaded()) << IMG_GetError();
    const Rgb plate = panel.over(panel.width() / 2, panel.height() / 2 + 12, Rgb{255, 255, 255});
    // The star's middle: its centre sits at (32, 34) from the top left of the 64-point picture.
    const double litMiddle = meanLuminance(lit, 26, 30, 38, 42, plate);
    const double unlitMiddle = meanLuminance(unlit, 26, 30, 38, 42, plate);
    EXPECT_GE((litMiddle + 0.05) / (unlitMiddle + 0.05), 3.0) << litMiddle << " against " << unlitMiddle;
    // An outline: the unlit star's edge, at its top point, is lighter than its hollow middle.
    const double unlitTip = meanLuminance(unlit, 30, 6, 34, 10, plate);
    EXPECT_GT(unlitTip, unlitMiddle * 3) << "no outline round the hollow";
}

}  // namespace
