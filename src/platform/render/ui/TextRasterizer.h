#pragma once

#include "platform/render/Bitmap.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// The fonts the user interface is written in.
struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Turns texts into pictures with SDL2_ttf: white glyphs whose alpha is their coverage, smoothly
// edged, so one picture can be drawn in any colour. A text with line breaks becomes one line per
// part, centred on each other.
class TextRasterizer {
public:
    // Pixel sizes are limited to this range (a 2000-pixel glyph would be a mistake, not a design).
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 512;

    // A rasterizer for these fonts; null with `error` set when SDL2_ttf cannot start or the regular
    // font cannot be opened. A missing bold font falls back to the regular one.
    static std::unique_ptr<TextRasterizer> create(const FontFiles& fonts = {}, std::string* error = nullptr);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The picture of `text` (UTF-8) with lines `pixelSize` pixels high; empty for an empty text or
    // one the font cannot render (logged once per failing font size).
    Bitmap render(const std::string& text, int pixelSize, bool bold);

private:
    explicit TextRasterizer(FontFiles fonts) : m_fonts(std::move(fonts)) {}
    // The font at this size, opened on first use; null when it cannot be opened.
    void* font(int pixelSize, bool bold);

    FontFiles m_fonts;
    bool m_boldMissing = false;
    std::map<std::pair<int, bool>, void*> m_open;
};

} // namespace engine
