/*
 * Draws each nation's flag as a small RGBA sprite computed from geometry, with no image files. A
 * nation is first turned into a colour function over the unit square, and the rasteriser then
 * samples that function for each pixel and averages the results. Shapes that must keep their
 * proportions scale the unit coordinates back to pixels before measuring. A flag is drawn afresh
 * on each request, while the catalogue draws its set once and shares it.
 */
#include "content/ui/FlagPictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace ka::content {

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

using Rgb = std::array<std::uint8_t, 3>;
// Where (x, y) falls, both in [0, 1] from the top-left corner, to its colour.
using Paint = std::function<Rgb(float x, float y)>;

constexpr Rgb kRed{218, 37, 29};
constexpr Rgb kYellow{255, 222, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{20, 20, 20};
constexpr Rgb kGold{255, 206, 0};
constexpr Rgb kCross{206, 17, 36};

// Whether (x, y) lies inside a five-pointed star, one point up, centred on (cx, cy) with outer
// radius r; in pixels, so that the star keeps its shape on a 3:2 picture.
bool inStar(float x, float y, float cx, float cy, float r) {
    constexpr float kPi = 3.14159265f;
    std::array<float, 20> corners{};
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? r : r * 0.382f;
        // Rows grow downwards, so starting at minus a quarter turn puts corner 0 at (cx, cy - r),
        // the upper point. Corners follow every 36 degrees, alternating outer and inner radius.
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        corners[2 * i] = cx + radius * std::cos(angle);
        corners[2 * i + 1] = cy + radius * std::sin(angle);
    }
    bool inside = false;
    // Starting j at 9 pairs the first corner with the last, which closes the outline.
    for (int i = 0, j = 9; i < 10; j = i++) {
        const float xi = corners[2 * i], yi = corners[2 * i + 1];
        const float xj = corners[2 * j], yj = corners[2 * j + 1];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. The first
        // test also rules out horizontal edges, so the division never has a zero divisor.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

// The returned function outlives this call, so the lambdas capture the sizes by value.
Paint painter(National nation) {
    const float w = static_cast<float>(kWidth);
    const float h = static_cast<float>(kHeight);
    switch (nation) {
    case National::Vietnamese:
        return
            [=](float x, float y) { return inStar(x * w, y * h, w / 2, h / 2, h * 0.36f) ? kYellow : kRed; };
    case National::China:
        return [=](float x, float y) {
            const float px = x * w, py = y * h;
            // In pixels, the centre is about (10, 10) and the radius 6; the small stars below have
            // radius 2.
            const bool big = inStar(px, py, w * 0.167f, h * 0.25f, h * 0.15f);
            const float small[4][2] = {{0.333f, 0.1f}, {0.4f, 0.2f}, {0.4f, 0.35f}, {0.333f, 0.45f}};
            bool little = false;
            for (const auto& at : small) {
                little = little || inStar(px, py, w * at[0], h * at[1], h * 0.05f);
            }
            return big || little ? kYellow : kRed;
        };
    case National::Germany:
        // The band edges fall inside pixel rows. Row 13 samples y at 13.25 / 40 and 13.75 / 40, on
        // either side of a third, so it comes out as an even mix of black and red.
        return [](float, float y) { return y < 1.0f / 3.0f ? kBlack : y < 2.0f / 3.0f ? kCross : kGold; };
    case National::Japan:
        return [=](float x, float y) {
            const float dx = (x - 0.5f) * w, dy = (y - 0.5f) * h;
            return dx * dx + dy * dy < (h * 0.3f) * (h * 0.3f) ? kCross : kWhite;
        };
    case National::England:
        return [=](float x, float y) {
            // Both bars are 8 pixels thick: the upright reaches 4 either side of the middle, and
            // 0.1 of the height is also 4.
            const bool bar = std::abs(x - 0.5f) * w < h * 0.1f || std::abs(y - 0.5f) < 0.1f;
            return bar ? kCross : kWhite;
        };
    }
    // Reached only by a value that matches no case.
    return [](float, float) { return Rgb{128, 128, 128}; };
}

} // namespace

engine::SpriteRef FlagPictures::flag(National nation) {
    auto made = std::make_shared<engine::Sprite>();
    made->name = "Flag" + toString(nation);
    made->width = kWidth;
    made->height = kHeight;
    made->rgba.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
    const Paint paint = painter(nation);
    // Four samples a pixel smooth the stars' and the disc's edges.
    constexpr float kOffsets[2] = {0.25f, 0.75f};
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            // Wider than a byte because four samples can add up to 1020.
            std::array<int, 3> sum{};
            for (const float oy : kOffsets) {
                for (const float ox : kOffsets) {
                    const Rgb c = paint((static_cast<float>(column) + ox) / kWidth,
                                        (static_cast<float>(row) + oy) / kHeight);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += c[k];
                    }
                }
            }
            // Rows run from the top, four bytes a pixel: row 1, column 2 starts at byte 248.
            std::uint8_t* pixel = &made->rgba[static_cast<std::size_t>((row * kWidth + column) * 4)];
            for (int k = 0; k < 3; ++k) {
                pixel[k] = static_cast<std::uint8_t>(sum[k] / 4);
            }
            pixel[3] = 255;
        }
    }
    return made;
}

NationalInfoRef FlagPictures::catalogue() {
    // Built on the first call only; later calls return the same catalogue and sprites.
    static const NationalInfoRef made = [] {
        auto info = std::make_shared<NationalInfo>();
        for (const National nation :
             {National::Vietnamese, National::China, National::Germany, National::Japan, National::England}) {
            info->Nationals.push_back({nation, flag(nation)});
        }
        return NationalInfoRef(std::move(info));
    }();
    return made;
}

} // namespace ka::content
