/*
 * Turns a list of elements into positioned runs and draws them. Changes to the element list lay
 * the text out at once, while changes to spacing, size or size adaptation set m_dirty and leave
 * the work to the next draw. Layout goes in two passes: the first gives each run its line and x
 * and gathers line widths and heights, the second derives y from those heights. When the size
 * adapts to the text, the result is written back as the content size.
 */
#include "engine/ui/RichText.h"

#include <algorithm>

#include "engine/DrawContext.h"
#include "engine/TextMetrics.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementText.h"

namespace engine::ui {

RichText* RichText::create() {
    return createObject<RichText>();
}

bool RichText::init() {
    return Widget::init();
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    m_elements.pushBack(element);
    formatText();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    // Out-of-range positions are pulled in: -3 inserts at the front, 99 in a list of four appends.
    index = std::clamp(index, 0, static_cast<int>(m_elements.size()));
    m_elements.insert(static_cast<std::size_t>(index), element);
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= static_cast<int>(m_elements.size())) return;
    m_elements.erase(static_cast<std::size_t>(index));
    formatText();
}

void RichText::removeElement(RichElement* element) {
    if (m_elements.eraseObject(element)) formatText();
}

void RichText::setVerticalSpace(float space) {
    m_verticalSpace = space;
    m_dirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    m_dirty = true;
}

void RichText::setContentSize(const Size& size) {
    // Compared before the base call, which stores the new size and would hide the change. A new
    // width can move the wrap points.
    if (!(size == m_contentSize)) m_dirty = true;
    Widget::setContentSize(size);
}

void RichText::formatText() {
    m_runs.clear();
    // 0 means no wrapping: lines then end at explicit breaks alone.
    const float wrapWidth = m_ignoreSize ? 0.f : m_contentSize.width;
    int line = 0;
    float x = 0.f;
    // Both lists start with one entry and grow with each new line, so indexing by line stays in
    // range and max_element below has a value to find.
    std::vector<float> lineHeights(1, 0.f);
    std::vector<float> lineWidths(1, 0.f);
    auto newLine = [&] {
        ++line;
        x = 0.f;
        lineHeights.push_back(0.f);
        lineWidths.push_back(0.f);
    };
    auto place = [&](Run run) {
        run.line = line;
        run.x = x;
        x += run.width;
        lineWidths[static_cast<std::size_t>(line)] = x;
        lineHeights[static_cast<std::size_t>(line)] =
            std::max(lineHeights[static_cast<std::size_t>(line)], run.height);
        m_runs.push_back(std::move(run));
    };

    for (RichElement* element : m_elements) {
        const Color4B color(element->getColor(), element->getOpacity());
        if (element->getType() == RichElement::Type::NEWLINE) {
            // An empty line still has the height of nothing; keep at least the line it ends.
            newLine();
            continue;
        }
        if (auto* image = dynamic_cast<RichElementImage*>(element)) {
            Run run;
            run.image.load(image->getFilePath());
            run.color = color;
            run.width = run.image.getSize().width;
            run.height = run.image.getSize().height;
            // A picture moves to the next line whole. The x > 0 test keeps one wider than the line
            // from leaving an empty line above it.
            if (wrapWidth > 0.f && x > 0.f && x + run.width > wrapWidth) newLine();
            place(std::move(run));
            continue;
        }
        auto* text = dynamic_cast<RichElementText*>(element);
        if (!text) continue;
        const float size = text->getFontSize();
        // Split at '\n' and, when wrapping, before the code point that would overflow.
        std::u32string pending;
        float pendingWidth = 0.f;
        auto flush = [&] {
            // An empty run must not be placed, because draw takes a run without text for a
            // picture.
            if (pending.empty()) return;
            Run run;
            run.text = TextMetrics::encodeUTF8(pending);
            run.fontSize = size;
            run.color = color;
            run.width = pendingWidth;
            run.height = TextMetrics::lineHeight(size);
            place(std::move(run));
            pending.clear();
            pendingWidth = 0.f;
        };
        for (char32_t cp : TextMetrics::decodeUTF8(text->getText())) {
            if (cp == U'\n') {
                // Pending text has to be placed before newLine, since place uses the current line
                // and x.
                flush();
                newLine();
                continue;
            }
            const float adv = TextMetrics::advance(cp, size);
            // With a wrap width of 100, x at 60, 30 pending and an advance of 15, the sum is 105,
            // so the pending text stays and this code point opens the next line. Breaks fall
            // between code points, not words. The last test lets a glyph wider than the line stand
            // alone at its start.
            if (wrapWidth > 0.f && x + pendingWidth + adv > wrapWidth && x + pendingWidth > 0.f) {
                flush();
                newLine();
            }
            pending.push_back(cp);
            pendingWidth += adv;
        }
        flush();
    }

    // Lines run from the top; each run sits on its line's bottom.
    float total = 0.f;
    // Heights 20 and 30 with a space of 5 give a total of 55 and bottoms of 35 and 0; y grows
    // upwards.
    for (std::size_t i = 0; i < lineHeights.size(); ++i)
        total += lineHeights[i] + (i > 0 ? m_verticalSpace : 0.f);
    std::vector<float> bottoms(lineHeights.size());
    float top = total;
    for (std::size_t i = 0; i < lineHeights.size(); ++i) {
        bottoms[i] = top - lineHeights[i];
        top = bottoms[i] - m_verticalSpace;
    }
    for (Run& run : m_runs)
        run.y = bottoms[static_cast<std::size_t>(run.line)];
    if (m_ignoreSize) {
        const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
        // Without runs the height is 0, even if newline elements added spacing to the total.
        setContentSize(Size(width, m_runs.empty() ? 0.f : total));
    }
    // Cleared last, because the setContentSize call above marks the layout dirty again when the
    // size changes.
    m_dirty = false;
}

void RichText::draw(DrawContext& context) {
    if (m_dirty) formatText();
    for (const Run& run : m_runs) {
        if (run.text.empty()) {
            run.image.draw(context, Rect(run.x, run.y, run.width, run.height));
        } else {
            Color4B color = run.color;
            // The run's alpha is scaled by the context's: 200 under an opacity of 128 draws at
            // 100.
            color.a = static_cast<uint8_t>(color.a * context.opacity() / 255u);
            context.drawText(run.text, Vec2(run.x, run.y), run.fontSize, color, 0.f);
        }
    }
}

std::string RichText::describe() const {
    return "RichText";
}

Widget* RichText::createCloneInstance() const {
    return RichText::create();
}

void RichText::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* r = dynamic_cast<const RichText*>(from);
    if (!r) return;
    // The copy lists the same element objects as the source, and m_dirty makes it build its own
    // runs.
    m_elements = r->m_elements;
    m_verticalSpace = r->m_verticalSpace;
    m_dirty = true;
}

} // namespace engine::ui
