/*
 * Checks the three weapons on offer: their order, their pictures, and prices and unlock levels
 * that rise from a free first weapon. Each picture is judged by the share of its pixels that are
 * not fully transparent, and a set of the raw pixels shows that all three differ.
 */
#include "content/ui/WeaponCatalogue.h"

#include "platform/scene/Engine.h"

#include <gtest/gtest.h>
#include <set>

using namespace ka::content;
using ka::WeaponName;

namespace {

// Share of the picture's pixels the weapon covers.
double covered(const std::vector<std::uint8_t>& rgba) {
    std::size_t opaque = 0;
    // Starts at 3 and steps by 4 to visit the alpha byte of each RGBA pixel. Faint edge pixels
    // count too, since anything above 0 does: one such pixel in four gives 0.25. The picture must
    // not be empty, which the caller ensures by asserting its size first.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        opaque += rgba[i] > 0 ? 1 : 0;
    }
    return static_cast<double>(opaque) / static_cast<double>(rgba.size() / 4);
}

TEST(WeaponCatalogueTest, EveryWeaponHasAPictureOfItsModelAPriceAndALevel) {
    engine::Engine engine;
    const ka::SkinItemInfoRef catalogue = WeaponCatalogue::weapons();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->Skins.size(), 3u);
    const WeaponName order[] = {WeaponName::Hockey, WeaponName::Sword, WeaponName::Mace};
    std::set<std::vector<std::uint8_t>> pictures;
    for (std::size_t i = 0; i < 3; ++i) {
        const ka::SkinBase& entry = catalogue->Skins[i];
        EXPECT_EQ(entry.WeaponName, order[i]);
        ASSERT_NE(entry.Image, nullptr);
        ASSERT_EQ(entry.Image->rgba.size(), std::size_t{WeaponCatalogue::kSize * WeaponCatalogue::kSize * 4});
        // A long, thin weapon lying across the picture: drawn, but far from filling it.
        EXPECT_GT(covered(entry.Image->rgba), 0.01) << toString(entry.WeaponName);
        EXPECT_LT(covered(entry.Image->rgba), 0.5) << toString(entry.WeaponName);
        pictures.insert(entry.Image->rgba);
        if (i == 0) {
            EXPECT_EQ(entry.Price, 0) << "every player starts with the stick";
            EXPECT_EQ(entry.LevelUnlock, 1);
        } else {
            // Strictly dearer and strictly later than the weapon before, so ties fail here.
            EXPECT_GT(entry.Price, catalogue->Skins[i - 1].Price);
            EXPECT_GT(entry.LevelUnlock, catalogue->Skins[i - 1].LevelUnlock);
        }
    }
    EXPECT_EQ(pictures.size(), 3u);
}

} // namespace
