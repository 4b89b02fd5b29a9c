#pragma once
// A line of text. Its content size follows the text, measured by the installed
// measurer (the player installs one backed by its fonts; headless, an estimate
// of 0.6 x font size per character by 1.25 x font size) until a size is set.

#include <functional>
#include <string>

#include "axle/ui/Widget.h"

namespace axle {

class Text : public Widget {
public:
    using Measurer = std::function<Size(const std::string& text, const std::string& fontName, float fontSize)>;

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    const std::string& getString() const { return _text; }
    void setString(const std::string& text);
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);
    const std::string& getFontName() const { return _fontName; }
    void setFontName(const std::string& name);

    // A size set from outside fixes the text's area; the text no longer resizes it.
    void setContentSize(const Size& size) override;
    bool isSizeFollowingText() const { return _followText; }

    // Process-wide; an empty measurer restores the estimate.
    static void setMeasurer(Measurer measurer);

    std::string describe() const override;
    Draws draws() const override { return Draws::kAnywhere; }

public:
    Text() = default;

private:
    void remeasure();

    std::string _text;
    std::string _fontName;
    float _fontSize = 20;
    bool _followText = true;
};

}  // namespace axle
