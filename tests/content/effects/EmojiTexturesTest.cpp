/*
 * Checks the generated emoji pictures by reading their pixels instead of comparing them with
 * stored images. Coverage, corner transparency and brightness along sampled rows describe what a
 * face must look like, and a pairwise comparison makes sure that no two faces are nearly alike.
 * The shared textures are square, and the drawing function is also called directly with unusual
 * sizes.
 */
#include "content/effects/EmojiTextures.h"

#include <gtest/gtest.h>

using namespace ka::content;

namespace {

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part, which is why it is
// called on pixels expected to be opaque.
float luminance(const engine::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST(EmojiTexturesTest, EveryFaceIsAnOutlinedShapeOnAClearGroundDrawnOnce) {
    constexpr int kSize = EmojiTextures::kSize;
    for (const EmojiFace face : EmojiTextures::kAllFaces) {
        SCOPED_TRACE(static_cast<int>(face));
        const auto texture = EmojiTextures::texture(face);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(EmojiTextures::texture(face), texture) << "shared, not drawn again";
        const engine::Bitmap& pixels = texture->bitmap();
        ASSERT_EQ(pixels.width(), kSize);
        ASSERT_EQ(pixels.height(), kSize);

        float coverage = 0.0f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                coverage += pixels.pixel(x, y).a;
            }
        }
        coverage /= static_cast<float>(kSize * kSize);
        EXPECT_GT(coverage, 0.4f) << "a face fills most of its square";
        EXPECT_LT(coverage, 0.85f) << "and leaves the corners clear";
        for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}) {
            EXPECT_EQ(pixels.pixel(x, y).a, 0.0f);
        }

        EXPECT_GT(luminance(pixels.pixel(kSize / 2, kSize / 5)), 0.3f) << "a light face inside the outline";
        // Wherever the shape begins, from the left or the right, it begins with the dark outline.
        for (int y = kSize * 3 / 10; y < kSize * 7 / 10; y += 6) {
            // Both scans step over clear and half-clear edge pixels to the first one that is
            // practically opaque. A row without any would end with left at kSize - 1 and right at
            // 0, which the assertion below catches.
            int left = 0, right = kSize - 1;
            while (left < kSize - 1 && pixels.pixel(left, y).a < 0.99f) {
                ++left;
            }
            while (right > 0 && pixels.pixel(right, y).a < 0.99f) {
                --right;
            }
            ASSERT_LT(left, right) << "row " << y;
            EXPECT_LT(luminance(pixels.pixel(left, y)), 0.2f) << "row " << y;
            EXPECT_LT(luminance(pixels.pixel(right, y)), 0.2f) << "row " << y;
        }
    }
}

TEST(EmojiTexturesTest, FacesDifferFromOneAnother) {
    const auto& faces = EmojiTextures::kAllFaces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            const engine::Bitmap& a = EmojiTextures::texture(faces[i])->bitmap();
            const engine::Bitmap& b = EmojiTextures::texture(faces[j])->bitmap();
            float difference = 0.0f;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const engine::Color pa = a.pixel(x, y), pb = b.pixel(x, y);
                    // Colours are weighted by alpha, so the hidden colour of clear pixels does not
                    // count: two clear pixels add 0, while opaque white against a clear one adds
                    // about 1.73.
                    difference += glm::length(engine::Vec3(pa) * pa.a - engine::Vec3(pb) * pb.a);
                }
            }
            EXPECT_GT(difference / static_cast<float>(a.width() * a.height()), 0.04f) << i << " and " << j;
        }
    }
}

TEST(EmojiTexturesTest, AnyRequestedSizeGivesAPicture) {
    // Requests of 0 and -5 are both raised to 8, while 32 is kept as asked.
    for (const auto& [asked, made] : {std::pair{0, 8}, {-5, 8}, {32, 32}}) {
        const engine::Bitmap pixels = EmojiTextures::draw(EmojiFace::Skull, asked);
        EXPECT_EQ(pixels.width(), made) << asked;
        EXPECT_EQ(pixels.height(), made) << asked;
    }
}

} // namespace
