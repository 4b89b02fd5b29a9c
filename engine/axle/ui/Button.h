#pragma once
// A push button: three pictures (normal, pressed, disabled) and a title.
// Touch-enabled from creation; its content size follows the normal picture
// unless set otherwise.

#include <string>

#include "axle/ui/Texture.h"
#include "axle/ui/Widget.h"

namespace axle {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    bool init() override;
    bool isTarget() const override { return true; }

    // Empty paths leave that picture unset; a missing pressed or disabled picture falls back to the normal one.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    Texture* getNormalTexture() const { return _normal.get(); }
    Texture* getPressedTexture() const { return _pressed ? _pressed.get() : _normal.get(); }
    Texture* getDisabledTexture() const { return _disabled ? _disabled.get() : _normal.get(); }
    // The picture shown now: disabled when not enabled or not bright, pressed while highlighted.
    Texture* getDisplayedTexture() const;

    const std::string& getTitleText() const { return _title; }
    void setTitleText(const std::string& text) { changeDrawn(_title, text); }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontSize(float size) { changeDrawn(_titleFontSize, size); }
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleColor(const Color3B& color) { changeDrawn(_titleColor, color); }

    std::string describe() const override;
    Draws draws() const override { return Draws::kItsBox; }

public:
    Button() = default;

private:
    RefPtr<Texture> _normal, _pressed, _disabled;
    std::string _title;
    float _titleFontSize = 14;
    Color3B _titleColor;
};

}  // namespace axle
