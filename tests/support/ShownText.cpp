/*
 * Measures where a text node lies on the screen and how well it reads, and words what is wrong as
 * messages. whereTextFails takes the node's box from onScreen, compares it with the frame and with
 * a picture it sits on, then asks contrastOf for the contrast. contrastOf renders the scene twice
 * into the same frame, without and with the text, and compares the two copies pixel by pixel.
 * Boxes are in design units with y growing upward, while pixel rows count from the top, so it
 * converts between them.
 */
#include "support/ShownText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace support {
namespace {

constexpr float kTolerance = 0.5f;

bool isPicture(const engine::Node* node) {
    return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::ui::ImageView*>(node) ||
           dynamic_cast<const engine::ui::Button*>(node);
}

// Relative luminance from 0 for black to 1 for white. Each channel is made linear before
// weighting; the alpha byte is ignored.
double luminance(uint32_t argb) {
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((argb >> 16) & 0xff) + 0.7152 * channel((argb >> 8) & 0xff) +
           0.0722 * channel(argb & 0xff);
}

} // namespace

bool ScreenBox::within(const ScreenBox& outer) const {
    return x0 >= outer.x0 - kTolerance && y0 >= outer.y0 - kTolerance && x1 <= outer.x1 + kTolerance &&
           y1 <= outer.y1 + kTolerance;
}

std::string ScreenBox::describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) - (%.0f, %.0f)", x0, y0, x1, y1);
    return text;
}

ScreenBox onScreen(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    // A mirrored node maps its far corner to the smaller coordinate, so min and max keep x0 <= x1
    // and y0 <= y1.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double contrastOf(engine::Renderer& renderer, engine::Node* scene, engine::Node* text) {
    const ScreenBox box = onScreen(text);
    const float scale = renderer.getWidth() / kFrameWidth;
    // Starts round down and ends round up so that partly covered pixels count. The flip makes the
    // box's upper edge the first row: at scale 0.5, y1 = 1142 gives (1242 - 1142) * 0.5 = row 50.
    const int x0 = std::max(0, static_cast<int>(box.x0 * scale));
    const int x1 = std::min(renderer.getWidth(), static_cast<int>(std::ceil(box.x1 * scale)));
    const int y0 = std::max(0, static_cast<int>((kFrameHeight - box.y1) * scale));
    const int y1 =
        std::min(renderer.getHeight(), static_cast<int>(std::ceil((kFrameHeight - box.y0) * scale)));
    if (x1 <= x0 || y1 <= y0) return 0.0;
    auto pixels = [&] {
        std::vector<uint32_t> out;
        const uint8_t* data = renderer.getData();
        for (int y = y0; y < y1; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * renderer.getStride());
            out.insert(out.end(), row + x0, row + x1);
        }
        return out;
    };
    const bool shown = text->isVisible();
    text->setVisible(false);
    renderer.render(scene);
    // A copy is needed because the next render draws over the same frame.
    const std::vector<uint32_t> ground = pixels();
    text->setVisible(true);
    renderer.render(scene);
    const std::vector<uint32_t> drawn = pixels();
    text->setVisible(shown);
    std::vector<double> contrasts;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == ground[i]) continue;
        const double a = luminance(drawn[i]), b = luminance(ground[i]);
        // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
        contrasts.push_back((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    if (contrasts.empty()) return 0.0;
    std::sort(contrasts.begin(), contrasts.end());
    // For 8 changed pixels this is index 6, the seventh smallest.
    return contrasts[contrasts.size() * 3 / 4];
}

std::string whereTextFails(engine::Renderer& renderer, engine::Node* scene, engine::Node* text,
                           const std::string& what) {
    if (!text) return what + ": not there";
    // A hidden text must stop here, since contrastOf would show it for its second render.
    if (!text->isVisible()) return what + ": not shown";
    std::string faults;
    const ScreenBox box = onScreen(text);
    if (!box.within({0.f, 0.f, kFrameWidth, kFrameHeight}))
        faults += what + " reaches past the frame: " + box.describe() + "\n";
    if (const engine::Node* plate = text->getParent(); plate && isPicture(plate)) {
        const ScreenBox under = onScreen(plate);
        if (!box.within(under))
            faults += what + " runs past its plate: " + box.describe() + " on " + under.describe() + "\n";
    }
    const double contrast = contrastOf(renderer, scene, text);
    if (contrast < kLeastContrast) {
        char line[64];
        std::snprintf(line, sizeof line, " reads at %.2f : 1 against what lies under it\n", contrast);
        faults += what + line;
    }
    return faults;
}

} // namespace support
