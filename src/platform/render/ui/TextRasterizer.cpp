/*
 * Draws strings into RGBA bitmaps and keeps the fonts it opens, by pixel size and weight, until it
 * is destroyed. Creation starts SDL2_ttf and proves that the regular font opens before handing out
 * an object. Rendering then fetches a font, draws the text in white and copies the surface into a
 * bitmap. The destructor must close the fonts before it stops the library they belong to.
 */
#include "platform/render/ui/TextRasterizer.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<TextRasterizer> TextRasterizer::create(const FontFiles& fonts, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    // SDL2_ttf counts its starts and stops, so several rasterizers may live side by side.
    if (TTF_Init() != 0) {
        return fail(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
    }
    // From here on the destructor balances TTF_Init, also when the font test below fails.
    std::unique_ptr<TextRasterizer> rasterizer(new TextRasterizer(fonts));
    if (rasterizer->font(32, false) == nullptr) {
        return fail("cannot open the font '" + fonts.regular + "': " + TTF_GetError());
    }
    return rasterizer;
}

TextRasterizer::~TextRasterizer() {
    for (const auto& [size, font] : m_open) {
        if (font != nullptr) {
            TTF_CloseFont(static_cast<TTF_Font*>(font));
        }
    }
    TTF_Quit();
}

void* TextRasterizer::font(int pixelSize, bool bold) {
    // Done before the key is made, so once the bold file has failed, bold and regular requests
    // share one entry.
    bold = bold && !m_boldMissing;
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto found = m_open.find(key); found != m_open.end()) {
        return found->second;
    }
    TTF_Font* opened = TTF_OpenFont((bold ? m_fonts.bold : m_fonts.regular).c_str(), pixelSize);
    if (opened == nullptr && bold) {
        Log::error(
            fmt::format("UI text: cannot open the bold font '{}' ({}); bold text uses the regular font",
                        m_fonts.bold, TTF_GetError()));
        m_boldMissing = true;
        return font(pixelSize, false);
    }
    if (opened != nullptr) {
        TTF_SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
    }
    // A null is stored as well, so a size that failed is not opened and logged again for each
    // text.
    m_open.emplace(key, opened);
    return opened;
}

Bitmap TextRasterizer::render(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) {
        return {};
    }
    // A request for 600 pixels is drawn at 512, and one for 2 at 4.
    auto* face = static_cast<TTF_Font*>(font(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold));
    if (face == nullptr) {
        return {};
    }
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only where the text does.
    SDL_Surface* rendered = text.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(face, text.c_str(), white)
                                : TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), white, 0);
    if (rendered == nullptr) {
        Log::error(fmt::format("UI text: cannot render '{}' at {} px: {}", text, pixelSize, TTF_GetError()));
        return {};
    }
    // RGBA32 means red, green, blue, alpha in memory order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        Log::error(fmt::format("UI text: cannot convert the picture of '{}': {}", text, SDL_GetError()));
        return {};
    }
    Bitmap picture(rgba->w, rgba->h);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4u;
    // SDL may pad its rows, so the pitch can exceed four bytes a pixel and one big copy would skew
    // the picture.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            picture.bytes().data() + static_cast<std::size_t>(y) * row,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

} // namespace engine
