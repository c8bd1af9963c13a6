/*
 * Checks how one roster entry displays a fighter: the picture for its skin, the highlight for the
 * player and the death mark. Each case builds a fresh entry with its own widgets around a shared
 * catalogue, feeds it the skin and player flag, then marks it dead. A last entry without any parts
 * covers missing references.
 */
#include "ui/battle/UI_RagdollItem.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;
using ka::SkinName;
using ka::UI_RagdollItem;

namespace {

TEST(UI_RagdollItemTest, ShowsTheWornSkinThePlayerHighlightAndDeath) {
    Engine engine;
    auto catalogue = std::make_shared<ka::SkinItemInfo>();
    catalogue->Skins.push_back(
        {SkinName::Hockey, ka::WeaponName::Hockey, Sprite::solid("hockey", Vec4(1.0f)), 0, 0});
    catalogue->Skins.push_back(
        {SkinName::Hitman, ka::WeaponName::Hockey, Sprite::solid("hitman", Vec4(1.0f)), 0, 0});
    // A second Hitman entry with another picture, so the lookup has to settle on one of two
    // matches.
    catalogue->Skins.push_back(
        {SkinName::Hitman, ka::WeaponName::Hockey, Sprite::solid("second", Vec4(1.0f)), 0, 0});

    struct ItemCase {
        SkinName skin;
        bool isPlayer;
        const char* picture;
    };
    const ItemCase cases[] = {
        {SkinName::Hitman, true, "hitman"}, // the first matching entry wins
        {SkinName::Hockey, false, "hockey"},
        {SkinName::Spiderman, false, "template"}, // not in the catalogue
    };
    for (const ItemCase& c : cases) {
        GameObject* object = GameObject::create("item");
        UI_RagdollItem* item = object->addComponent<UI_RagdollItem>();
        item->infos = catalogue;
        item->m_Image = GameObject::create("picture", &object->transform())->addComponent<Image>();
        // Stays visible when the skin has no entry, since SetData then leaves the picture alone.
        item->m_Image->sprite = Sprite::solid("template", Vec4(0.5f));
        item->m_PlayerBackground =
            GameObject::create("background", &object->transform())->addComponent<Image>();
        GameObject* death = GameObject::create("death", &object->transform());
        death->setActive(false);
        item->m_DeathUI = death;

        item->SetData(c.skin, c.isPlayer);
        EXPECT_EQ(item->m_Image->spriteName(), c.picture);
        EXPECT_EQ(item->m_PlayerBackground->enabled(), c.isPlayer);
        // The mark starts hidden and SetData must not show it, so its appearance below can only
        // come from SetDeath.
        EXPECT_FALSE(death->activeSelf());
        item->SetDeath();
        EXPECT_TRUE(death->activeSelf());
    }

    UI_RagdollItem* bare = GameObject::create("bare")->addComponent<UI_RagdollItem>();
    bare->SetData(SkinName::Hockey, true); // no catalogue, picture or background: nothing to show, no crash
    bare->SetDeath();
}

} // namespace
