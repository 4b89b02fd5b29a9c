/*
 * Keeps a text's size in step with its string, font and font size. Setters that really change a
 * value call remeasure(), which uses the process-wide measurer or an estimate, until a size set
 * from outside ends the following.
 */
#include "axle/ui/Text.h"

namespace axle {
namespace {

Text::Measurer& measurer() {
    static Text::Measurer m;
    return m;
}

std::size_t codepoints(const std::string& text) {
    std::size_t count = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

Size estimate(const std::string& text, float fontSize) {
    // Three characters at size 20 give 36 x 25.
    return Size(0.6f * fontSize * static_cast<float>(codepoints(text)), 1.25f * fontSize);
}

}  // namespace

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* label = create();
    if (!label) return nullptr;
    label->_fontName = fontName;
    label->_fontSize = fontSize;
    label->setString(text);
    return label;
}

void Text::setString(const std::string& text) {
    if (changeDrawn(_text, text)) remeasure();
}

void Text::setFontSize(float size) {
    if (changeDrawn(_fontSize, size)) remeasure();
}

void Text::setFontName(const std::string& name) {
    if (changeDrawn(_fontName, name)) remeasure();
}

void Text::setContentSize(const Size& size) {
    _followText = false;
    Widget::setContentSize(size);
}

void Text::remeasure() {
    if (!_followText) return;
    // Calls the base version, because this class's own setContentSize() would switch following
    // off.
    Widget::setContentSize(measurer() ? measurer()(_text, _fontName, _fontSize) : estimate(_text, _fontSize));
}

void Text::setMeasurer(Measurer m) { measurer() = std::move(m); }

std::string Text::describe() const { return "Text(" + getName() + ")"; }

}  // namespace axle
