/*
 * Two widgets that show a string through a Label they own. Size flows one of two ways: while the
 * widget follows its content, a changed string or font ends in updateContentSize; once Text stops
 * following, fitLabel pushes the widget's size into the label as its text area. Both widgets
 * create the label before Widget::init, so that a size change during base set-up finds one, and
 * both draw it centred.
 */
#include "engine/text.h"

#include "draw_support.h"

namespace engine {
namespace {

bool isFontFile(const std::string& name) {
    // The length test keeps size() - 4 from wrapping around and means a bare ".ttf" is no font
    // file. Case matters: "A.TTF" is taken as a system font name.
    return name.size() > 4 &&
           (name.compare(name.size() - 4, 4, ".ttf") == 0 || name.compare(name.size() - 4, 4, ".otf") == 0);
}

// The label drawn centred in the widget (a label is no bigger than the widget when it wraps).
void drawCentred(Label& label, Renderer& renderer, const AffineTransform& world, const Size& area,
                 uint8_t opacity, const Color3B& color) {
    // Half the spare room goes on either side: a 60x20 label in a 100x40 widget is moved by (20,
    // 10). A label larger than the widget gives negative offsets and overhangs evenly.
    const Size& size = label.getContentSize();
    label.draw(
        renderer,
        detail::translated(world, Vec2((area.width - size.width) * 0.5f, (area.height - size.height) * 0.5f)),
        opacity, color);
}

}  // namespace

// --- Text -------------------------------------------------------------------------------------

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    // The name goes first because it settles the font kind, by which setFontSize chooses its call.
    widget->setFontName(fontName);
    widget->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init() {
    _label = Label::createWithSystemFont("", "", 10.f);
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string Text::getDescription() const {
    return "<Text | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ", Text = " + getString() +
           ">";
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    updateContentSize();
}

void Text::setFontSize(float size) {
    // A TTF font is set by name and size together, so the current name is passed back in
    // unchanged.
    if (_label->getFontKind() == Label::FontKind::TTF)
        _label->setTTFFont(_label->getFontName(), size);
    else
        _label->setSystemFontSize(size);
    updateContentSize();
}

void Text::setFontName(const std::string& name) {
    // Read before the switch so that the size carries over when the font kind changes.
    const float size = _label->getFontSize();
    if (isFontFile(name))
        _label->setTTFFont(name, size);
    else
        _label->setSystemFontName(name);
    updateContentSize();
}

void Text::setTextAreaSize(const Size& size) {
    // Following is switched off first; while it is on, fitLabel returns early and the new size
    // would not reach the label.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

Size Text::getVirtualRendererSize() const {
    return _label->getContentSize();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // Following the text again means measuring it without the widget's area.
    if (ignore) _label->setDimensions(0.f, 0.f);
    Widget::ignoreContentAdaptWithSize(ignore);
    // Runs after the base class has stored the flag, since fitLabel reads it. On switching off,
    // the label takes the widget's present size at once.
    fitLabel();
}

void Text::onSizeChanged() {
    fitLabel();
}

void Text::fitLabel() {
    // While following, the label decides the size, and giving it dimensions here would make it
    // wrap to its own earlier measurement.
    if (isIgnoreContentAdaptWithSize()) return;
    const Size& size = getContentSize();
    // Setting the same area again is skipped, which spares the label a needless update.
    if (_label->getDimensions() != size) _label->setDimensions(size.width, size.height);
}

void Text::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                const Color3B& displayedColor) {
    drawCentred(*_label, renderer, world, getContentSize(), displayedOpacity, displayedColor);
}

// --- TextBMFont -------------------------------------------------------------------------------

TextBMFont* TextBMFont::create() {
    return createAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::init() {
    _label = Label::create();
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string TextBMFont::getDescription() const {
    return "<TextBMFont | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Text = " + getString() + ">";
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    // Another font means other advances and another line height, so the widget is measured again
    // even though the string is the same.
    _label->setBMFontFilePath(fntFile);
    updateContentSize();
}

void TextBMFont::setString(const std::string& text) {
    _label->setString(text);
    updateContentSize();
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                      const Color3B& displayedColor) {
    drawCentred(*_label, renderer, world, getContentSize(), displayedOpacity, displayedColor);
}

}  // namespace engine
