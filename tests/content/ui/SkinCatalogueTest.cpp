/*
 * Checks the skins on offer and the portraits drawn for them. The first test walks the catalogue
 * in SkinName order, comparing each entry with the one before and gathering names and pixels in
 * sets to prove them unique. The second draws portraits straight from the fighter skins and
 * samples single pixels for the disc's shape, then changes one material to show that the picture
 * depends on it.
 */
#include "content/ui/SkinCatalogue.h"

#include "content/fighter/FighterSkins.h"
#include "content/ui/SkinPortraits.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace ka::content;
using ka::SkinName;

namespace {

TEST(SkinCatalogueTest, EverySkinHasItsOwnPortraitPriceAndLevel) {
    const ka::SkinItemInfoRef catalogue = SkinCatalogue::skins();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(SkinCatalogue::skins(), catalogue) << "drawn once and shared";
    ASSERT_EQ(catalogue->Skins.size(), static_cast<std::size_t>(ka::kSkinCount));

    std::set<std::string> names;
    std::set<std::vector<std::uint8_t>> pictures;
    // Carries the last unlock level through the loop. Equal levels pass, a drop fails: 1, 3, 3 is
    // accepted and 1, 3, 2 is not.
    int previousLevel = 0;
    for (int i = 0; i < ka::kSkinCount; ++i) {
        const ka::SkinBase& entry = catalogue->Skins[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::string(toString(entry.SkinName)));
        EXPECT_EQ(entry.SkinName, static_cast<SkinName>(i)) << "in SkinName order";
        ASSERT_NE(entry.Image, nullptr);
        EXPECT_EQ(entry.Image->width, SkinPortraits::kSize);
        EXPECT_EQ(entry.Image->height, SkinPortraits::kSize);
        ASSERT_EQ(entry.Image->rgba.size(), std::size_t{SkinPortraits::kSize * SkinPortraits::kSize * 4});
        EXPECT_EQ(entry.Image->color, engine::Vec4(1.0f)) << "shown in its own colours";
        names.insert(entry.Image->name);
        pictures.insert(entry.Image->rgba);
        EXPECT_GE(entry.LevelUnlock, previousLevel) << "dearer skins unlock later";
        // Only the first skin may cost nothing; each later one must cost at least 1.
        EXPECT_GE(entry.Price, i == 0 ? 0 : 1);
        previousLevel = entry.LevelUnlock;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ka::kSkinCount));
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(ka::kSkinCount)) << "no two portraits alike";
    EXPECT_EQ(catalogue->Skins.front().Price, 0) << "the starting skin is free";
    EXPECT_EQ(catalogue->Skins.front().LevelUnlock, 1);
}

TEST(SkinCatalogueTest, APortraitIsAnOpaqueDiscInTheSkinsColours) {
    const auto skins = buildFighterSkins();
    constexpr int kSize = SkinPortraits::kSize;
    for (const auto& skin : skins) {
        SCOPED_TRACE(std::string(toString(skin->Name)));
        const engine::Bitmap picture = SkinPortraits::draw(*skin);
        ASSERT_EQ(picture.width(), kSize);
        EXPECT_EQ(picture.pixel(0, 0).a, 0.0f) << "clear outside the disc";
        EXPECT_EQ(picture.pixel(kSize - 1, kSize - 1).a, 0.0f);
        // The samples are the centre and two points 12 pixels in from an edge, halfway along it.
        // The disc must therefore reach nearly to the edges while the corners tested above stay
        // clear.
        for (const auto& [x, y] :
             {std::pair{kSize / 2, kSize / 2}, {kSize / 2, kSize - 12}, {12, kSize / 2}}) {
            EXPECT_EQ(picture.pixel(x, y).a, 1.0f) << x << "," << y;
        }
    }

    // Recolouring the head changes the picture: the colours come from the skin, not from a table.
    ka::SkinInfo recoloured = *skins.front();
    // Taken by reference so that the new material lands in the `recoloured` copy; the comparison
    // below needs the first skin to keep its own colours.
    auto& head = recoloured.Skins[static_cast<std::size_t>(FighterSlot::Head)].Materials;
    head[0] = engine::Material::create(engine::hexColor(0x00FF00));
    EXPECT_NE(SkinPortraits::draw(recoloured).bytes(), SkinPortraits::draw(*skins.front()).bytes());
}

} // namespace
