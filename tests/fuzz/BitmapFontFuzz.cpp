// The bitmap-font reader.
#include "FuzzInput.h"
#include "engine/BMFontConfiguration.h"

// Builds a font from arbitrary bytes; a null result is an accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BMFontConfiguration* font =
        engine::BMFontConfiguration::createWithString(fuzz::text(data, size), "font/");
    if (font) {
        (void)font->getLineHeight();
        // Drops the reference held here, so fonts don't pile up from input to input.
        font->release();
    }
    return 0;
}
