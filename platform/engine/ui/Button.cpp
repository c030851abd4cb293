/*
 * Shows one of three pictures for the current state and, on top of it, a title kept outside the
 * node tree. The loaders fill the pictures, and adaptSize may then give the button the normal
 * picture's size. The title is made by the first title setter, so until then the title getters
 * answer with defaults. draw and getDisplayedFile choose the picture by the same tests and must be
 * changed together.
 */
#include "engine/ui/Button.h"

#include "engine/DrawContext.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Button* Button::create() {
    return createObject<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createObject<Button>(normal, pressed, disabled, type);
}

Button::~Button() {
    // Balances the retain in title(); the title has no parent node that would release it.
    if (m_title) m_title->release();
}

bool Button::init() {
    return init("", "", "", TextureResType::LOCAL);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!Widget::init()) return false;
    loadTextures(normal, pressed, disabled, type);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // An empty name keeps the current picture and size rather than clearing them.
    if (name.empty()) return;
    m_normal.load(name, type);
    adaptSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    // The size is left alone: a 110x44 pressed picture is drawn in the 100x40 box its normal
    // picture gave.
    if (!name.empty()) m_pressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (!name.empty()) m_disabled.load(name, type);
}

void Button::adaptSize() {
    if (m_ignoreSize && !m_normal.empty()) Node::setContentSize(m_normal.getSize());
}

void Button::setContentSize(const Size& size) {
    // While m_ignoreSize is on, this size lasts until adaptSize next runs: set 200x60, load a
    // 100x40 normal picture, and the button is 100x40.
    Node::setContentSize(size);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

const std::string& Button::getDisplayedFile() const {
    // A disabled button without a disabled picture falls through to the next test, so while
    // highlighted it shows the pressed one.
    if ((!m_enabled || !m_bright) && !m_disabled.empty()) return m_disabled.getName();
    if (m_highlighted && !m_pressed.empty()) return m_pressed.getName();
    return m_normal.getName();
}

Text* Button::title() {
    if (!m_title) {
        m_title = Text::create("", "", 14.f);
        m_title->retain();
        m_title->setTextHorizontalAlignment(TextHAlignment::CENTER);
        m_title->setTextVerticalAlignment(TextVAlignment::CENTER);
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    title()->setString(text);
}
std::string Button::getTitleText() const {
    return m_title ? m_title->getString() : std::string();
}
void Button::setTitleColor(const Color3B& color) {
    title()->setTextColor(Color4B(color, 255));
}
Color3B Button::getTitleColor() const {
    if (!m_title) return Color3B::WHITE;
    const Color4B& c = m_title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}
void Button::setTitleFontName(const std::string& name) {
    title()->setFontName(name);
}
std::string Button::getTitleFontName() const {
    return m_title ? m_title->getFontName() : std::string();
}
void Button::setTitleFontSize(float size) {
    title()->setFontSize(size);
}
float Button::getTitleFontSize() const {
    return m_title ? m_title->getFontSize() : 14.f;
}

void Button::draw(DrawContext& context) {
    const WidgetImage* image = &m_normal;
    if ((!m_enabled || !m_bright) && !m_disabled.empty())
        image = &m_disabled;
    else if (m_highlighted && !m_pressed.empty())
        image = &m_pressed;
    const Rect box(0, 0, m_contentSize.width, m_contentSize.height);
    if (m_scale9)
        image->drawNineSlice(context, box, m_capInsets);
    else
        image->draw(context, box);
    // Drawn after the picture to lie on top. Visibility and opacity are handled here because the
    // title is outside the tree.
    if (m_title && m_title->isVisible()) m_title->drawInBox(context, box, context.opacity());
}

std::string Button::describe() const {
    return "Button " + m_normal.getName();
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* b = dynamic_cast<const Button*>(from);
    if (!b) return;
    // Assigned directly, not through the loaders, so unset pictures are copied too and adaptSize
    // does not run.
    m_normal = b->m_normal;
    m_pressed = b->m_pressed;
    m_disabled = b->m_disabled;
    m_scale9 = b->m_scale9;
    m_capInsets = b->m_capInsets;
    m_pressedActionEnabled = b->m_pressedActionEnabled;
    m_zoomScale = b->m_zoomScale;
    if (b->m_title) {
        // The copy gets a Text of its own, since both destructors release their title. The first
        // setter creates it, so m_title is set below.
        setTitleText(b->m_title->getString());
        setTitleFontName(b->m_title->getFontName());
        setTitleFontSize(b->m_title->getFontSize());
        // Bypasses setTitleColor, which would force the alpha to 255.
        m_title->setTextColor(b->m_title->getTextColor());
    }
}

} // namespace engine::ui
