#include "content/ui/SkinCatalogue.h"

#include "content/fighter/FighterSkins.h"
#include "content/ui/SkinPortraits.h"

#include <array>

namespace ka::content {
namespace {

struct Offer {
    int price;
    int levelUnlock;
};

// In SkinName order. A match pays roughly 60 to 120 gold at the first levels, so the next skin is
// always two or three matches away and the last ones are a goal for the long run.
constexpr std::array<Offer, kSkinCount> kOffers{{
    {0, 1},    // Luffy
    {150, 1},  // Hockey
    {250, 2},  // Hockey01
    {350, 3},  // Hockey02
    {500, 4},  // Hockey03
    {700, 5},  // Hockey_Shoes
    {1000, 7}, // Hitman
    {1500, 10} // Spiderman
}};

} // namespace

SkinItemInfoRef SkinCatalogue::build(const std::vector<std::shared_ptr<const SkinInfo>>& skins) {
    auto catalogue = std::make_shared<SkinItemInfo>();
    for (const auto& skin : skins) {
        if (!skin) {
            continue;
        }
        SkinBase entry;
        entry.SkinName = skin->Name;
        entry.Image = SkinPortraits::sprite(*skin);
        const auto value = static_cast<std::size_t>(skin->Name);
        if (value < kOffers.size()) {
            entry.Price = kOffers[value].price;
            entry.LevelUnlock = kOffers[value].levelUnlock;
        }
        catalogue->Skins.push_back(std::move(entry));
    }
    return catalogue;
}

SkinItemInfoRef SkinCatalogue::skins() {
    // Thread-safe static initialisation; the sprites are immutable, so every scene can share them.
    static const SkinItemInfoRef shared = build(buildFighterSkins());
    return shared;
}

} // namespace ka::content
