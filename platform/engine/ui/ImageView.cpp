/*
 * Draws a single picture over the widget's content box, stretched or nine-sliced. Loading a
 * picture, choosing a region and switching adaptation back on all go through adaptSize, which
 * takes over the picture's size while m_ignoreSize is on.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return createObject<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createObject<ImageView>(name, type);
}

bool ImageView::init() {
    return init("", TextureResType::LOCAL);
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!Widget::init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // An empty name keeps the current picture, so init without a name simply leaves the view
    // blank.
    if (name.empty()) return;
    m_image.load(name, type);
    adaptSize();
}

void ImageView::setTextureRect(const Rect& rect) {
    m_image.setRect(rect);
    adaptSize();
}

void ImageView::setScale9Enabled(bool on) {
    // Switching nine-slice off again does not turn size adaptation back on.
    m_scale9 = on;
    // A nine-slice picture is meant to be sized by its user.
    if (on) m_ignoreSize = false;
}

void ImageView::adaptSize() {
    if (m_ignoreSize && !m_image.empty()) setContentSize(m_image.getSize());
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void ImageView::draw(DrawContext& context) {
    const Rect box(0, 0, m_contentSize.width, m_contentSize.height);
    if (m_scale9)
        m_image.drawNineSlice(context, box, m_capInsets);
    else
        m_image.draw(context, box);
}

std::string ImageView::describe() const {
    return "ImageView " + m_image.getName();
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* v = dynamic_cast<const ImageView*>(from);
    if (!v) return;
    m_image = v->m_image;
    // Set directly because setScale9Enabled(true) would also clear m_ignoreSize; this way the flag
    // stays as the base copy left it.
    m_scale9 = v->m_scale9;
    m_capInsets = v->m_capInsets;
}

} // namespace engine::ui
