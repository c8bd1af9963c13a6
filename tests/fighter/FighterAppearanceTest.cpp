/*
 * Checks how fighters get their skins and weapons: at random, from an authored choice, from the
 * save data or from a shop event. Each test dresses one or more fighters through the fixture, runs
 * a frame so that their components start, and compares mesh pointers or model names. Events posted
 * through the dispatcher take effect before PostEvent returns, so results are read straight after
 * it. The fixture's skin and weapon pointers refer to the fighter dressed last.
 */
#include "FighterRig.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/ChangeSkin.h"
#include "fighter/ChangeWeapon.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using ka::ChangeSkin;
using ka::ChangeWeapon;
using ka::EventID;
using ka::SkinInfo;
using ka::SkinName;
using ka::WeaponInfo;
using ka::WeaponName;
using katest::FighterRig;
using katest::makeFighter;

namespace {

// Skins and fighters use the same count, so part i of a skin has a renderer slot i to go to.
constexpr int kSlots = 2;

// A skin named `name` whose two parts each carry a mesh of their own (or none, when `withMeshes` is
// false) and a material.
std::shared_ptr<const SkinInfo> skinNamed(SkinName name, bool withMeshes = true) {
    auto skin = std::make_shared<SkinInfo>();
    skin->Name = name;
    for (int i = 0; i < kSlots; ++i) {
        ka::SkinPart part;
        if (withMeshes) {
            // A new mesh per part gives every skin its own pointers, and worn() tells skins apart
            // by these.
            part.Mesh = std::make_shared<Mesh>();
        }
        part.Materials = {std::make_shared<Material>()};
        skin->Skins.push_back(std::move(part));
    }
    return skin;
}

// A call to dressed() overwrites `skin` and `weapon`, so tests with several fighters copy the
// pointers before dressing the next one. The authored mesh is shared by all slots and belongs to
// no skin, which makes an untouched slot recognisable.
class AppearanceTest : public ::testing::Test {
protected:
    // A fighter with two authored renderer slots, the skins named `names`, and the three weapons.
    FighterRig dressed(bool isPlayer, const std::vector<SkinName>& names, bool isRandom, bool isAutoChange) {
        // The callback runs while the fighter is still inactive, so the lists and flags are
        // complete before activation starts the components.
        return makeFighter(isPlayer ? "Player" : "Bot", isPlayer, {0, 0.5f, 0}, [&](FighterRig& rig) {
            skin = rig.object->addComponent<ChangeSkin>();
            skin->m_Controller = rig.fighter;
            skin->IsRandom = isRandom;
            skin->IsAutoChange = isAutoChange;
            // Hitman is the authored choice for every fighter here, including those whose skin
            // list does not hold it.
            skin->ChooseSkin = SkinName::Hitman;
            for (SkinName name : names) {
                skin->skins.push_back(skinNamed(name));
            }
            for (int i = 0; i < kSlots; ++i) {
                auto* slot = GameObject::create("Slot", &rig.object->transform())
                                 ->addComponent<MeshRenderer>(authoredMesh, std::make_shared<Material>());
                skin->meshs.emplace_back(slot);
            }
            rig.fighter->m_ChangeSkin = skin;

            GameObject* hand = GameObject::create("Hand", &rig.object->transform());
            weapon = hand->addComponent<ChangeWeapon>();
            weapon->m_Ragdoll = rig.fighter;
            for (WeaponName name : {WeaponName::Hockey, WeaponName::Sword, WeaponName::Mace}) {
                auto info = std::make_shared<WeaponInfo>();
                info->Name = name;
                info->Model = GameObject::create(name == WeaponName::Hockey  ? "Stick"
                                                 : name == WeaponName::Sword ? "Sword"
                                                                             : "Mace");
                // The models are templates and stay switched off; what a fighter holds is a copy,
                // which is why the tests look for names ending in "(Clone)".
                info->Model->setActive(false);
                weapon->Weapons.push_back(info);
            }
        });
    }

    // The skin the first slot shows, by name; none while it wears the authored look.
    std::optional<SkinName> worn() const {
        // The first slot is compared with the first part of each skin by pointer. The authored
        // mesh matches no entry, so the result is then empty.
        const auto& mesh = skin->meshs.front()->sharedMesh();
        for (const auto& entry : skin->skins) {
            if (entry->Skins.front().Mesh == mesh) {
                return entry->Name;
            }
        }
        return std::nullopt;
    }

    // Names of the weapon models held under the hand once destruction has happened.
    std::vector<std::string> held() {
        // A replaced model is still a child until the frame ends, so without this tick it would be
        // listed beside its successor.
        engine.tick(1.0f / 60.0f);
        std::vector<std::string> names;
        for (Transform* child : weapon->transform().children()) {
            names.push_back(child->gameObject().name());
        }
        return names;
    }

    testing_support::TempDataFolder folder;
    Engine engine;
    std::shared_ptr<Mesh> authoredMesh = std::make_shared<Mesh>();
    ChangeSkin* skin = nullptr;
    ChangeWeapon* weapon = nullptr;
};

TEST_F(AppearanceTest, RandomFightersWearWhatNobodyElseWearsWhileTheListLasts) {
    const std::vector<SkinName> list{SkinName::Luffy, SkinName::Hitman, SkinName::Spiderman};
    // The limit is the number of fighters divided by the number of skins: 3 / 3 gives 1, and 6 / 3
    // gives 2.
    struct Case {
        int bots;
        int mostWearersOfOneSkin;
    };
    // Two bots and the player share three skins; five bots and the player wear each one twice.
    for (const Case c : {Case{2, 1}, Case{5, 2}}) {
        // Ten seeds keep one lucky draw from hiding a duplicate, and the trace names the seed that
        // failed.
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE("bots " + std::to_string(c.bots) + ", seed " + std::to_string(seed));
            Random::seed(seed);
            std::vector<FighterRig> fighters;
            std::vector<ChangeSkin*> dressers;
            // The bots come first, so they dress before the player's fighter, which wears Hitman.
            for (int i = 0; i < c.bots; ++i) {
                fighters.push_back(dressed(false, list, true, true));
                dressers.push_back(skin);
            }
            fighters.push_back(dressed(true, list, false, true));
            dressers.push_back(skin);
            // Wearers are counted after this frame, when the player's fighter has its skin too. A
            // bot still in Hitman would then exceed the limit of one in the smaller case.
            engine.tick(1.0f / 60.0f);
            EXPECT_EQ(dressers.back()->CurrentSkin(), SkinName::Hitman);
            std::map<SkinName, int> wearers;
            for (const ChangeSkin* dresser : dressers) {
                wearers[dresser->CurrentSkin()]++;
            }
            for (const auto& [name, count] : wearers) {
                EXPECT_LE(count, c.mostWearersOfOneSkin) << ka::toString(name);
            }
            for (const FighterRig& rig : fighters) {
                // Fighters of one round must be gone before the next, or their skins would still
                // count as worn. The tick after the loop carries out the destruction.
                GameObject::destroy(rig.object);
            }
            engine.tick(1.0f / 60.0f);
        }
    }
}

TEST_F(AppearanceTest, ABotInTheSkinTheShopPutsOnThePlayerChangesIntoAFreeOne) {
    const std::vector<SkinName> list{SkinName::Luffy, SkinName::Hitman, SkinName::Spiderman};
    dressed(true, list, false, true);
    ChangeSkin* player = skin;
    dressed(false, list, true, true);
    ChangeSkin* bot = skin;
    engine.tick(1.0f / 60.0f);
    // The rest of the test needs the two to differ: if the bot wore Hitman, the event would ask
    // the player to change into what it already has.
    ASSERT_NE(bot->CurrentSkin(), SkinName::Hitman);
    // The name is copied first because the event makes the bot's current skin change.
    const SkinName taken = bot->CurrentSkin();

    // With three skins and two fighters the bot has two to choose from: the Hitman the player
    // gives up and the one neither wore.
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeSkin, ka::EventPayload(taken));
    EXPECT_EQ(player->CurrentSkin(), taken);
    EXPECT_NE(bot->CurrentSkin(), taken);
    EXPECT_EQ(worn(), bot->CurrentSkin()) << "and it shows";
}

TEST_F(AppearanceTest, TheChosenTheStoredOrTheDefaultSkin) {
    struct Case {
        bool isAutoChange;
        bool stored;
        SkinName expected;
    };
    // The rows read: nothing stored gives Hitman, a stored skin wins when IsAutoChange is off, and
    // the authored choice wins over the stored one when it is on. The row without a stored skin
    // has to come first, because the saved value is not cleared between rounds.
    const Case cases[] = {
        {false, false, SkinName::Hitman}, {false, true, SkinName::Spiderman}, {true, true, SkinName::Hitman}};
    for (const Case& c : cases) {
        if (c.stored) {
            ka::LocalDatabase::Save(ka::toString(ka::SaveKey::SkinEquiped),
                                    static_cast<int>(SkinName::Spiderman));
        }
        // Random dressing is requested on purpose, so the check below shows that the player's
        // fighter turns it off itself.
        FighterRig player = dressed(true, {SkinName::Hitman, SkinName::Spiderman}, true, c.isAutoChange);
        engine.tick(1.0f / 60.0f);
        EXPECT_FALSE(skin->IsRandom) << "the player's fighter is never dressed at random";
        EXPECT_EQ(worn(), c.expected);
        EXPECT_EQ(skin->CurrentSkin(), c.expected);
        // Mesh and materials are applied separately, so a slot could show the right mesh with the
        // old materials.
        EXPECT_EQ(skin->meshs.front()->sharedMaterials(),
                  skin->FindSkinByName(c.expected)->Skins[0].Materials);
        GameObject::destroy(player.object);
        engine.tick(1.0f / 60.0f);
    }
}

TEST_F(AppearanceTest, ASkinWithoutMeshesChangesNothing) {
    dressed(false, {SkinName::Luffy}, false, true);
    // The skin without meshes goes by another name, so Luffy remaining current shows that a
    // refused change does not record the name either.
    skin->Change(skinNamed(SkinName::Hitman, false));
    EXPECT_EQ(skin->meshs.front()->sharedMesh(), authoredMesh);
    EXPECT_EQ(skin->CurrentSkin(), SkinName::Luffy);
    // A null skin is treated the same way as one without meshes, and must not be dereferenced.
    skin->Change(nullptr);
    EXPECT_EQ(skin->meshs.front()->sharedMesh(), authoredMesh);
}

TEST_F(AppearanceTest, OnlyThePlayersFighterFollowsTheShop) {
    FighterRig player = dressed(true, {SkinName::Hitman, SkinName::Spiderman}, false, true);
    ChangeSkin* playerSkin = skin;
    ChangeWeapon* playerWeapon = weapon;
    // After this call `skin` is the bot's, while the player's pointers were kept above. Neither is
    // random, so both start in Hitman and a bot that listened would visibly change.
    dressed(false, {SkinName::Hitman, SkinName::Spiderman}, false, true);
    engine.tick(1.0f / 60.0f);

    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeSkin,
                                            ka::EventPayload(SkinName::Spiderman));
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeWeapon,
                                            ka::EventPayload(WeaponName::Mace));
    EXPECT_EQ(playerSkin->CurrentSkin(), SkinName::Spiderman);
    EXPECT_EQ(skin->CurrentSkin(), SkinName::Hitman) << "bots do not listen";
    EXPECT_EQ(playerWeapon->CurrentWeapon->name(), "Mace(Clone)");

    // Luffy is in neither skin list and None is no entry of the weapon list, so both lookups fail.
    // The fighter must then keep what it has instead of ending up bare or empty-handed.
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeSkin,
                                            ka::EventPayload(SkinName::Luffy));
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeWeapon,
                                            ka::EventPayload(WeaponName::None));
    EXPECT_EQ(playerSkin->CurrentSkin(), SkinName::Spiderman) << "a name no entry has changes nothing";
    EXPECT_EQ(playerWeapon->CurrentWeapon->name(), "Mace(Clone)");
    (void)player;
}

TEST_F(AppearanceTest, ThePlayerHoldsTheStoredWeaponAndOneModelAtATime) {
    dressed(true, {SkinName::Luffy}, false, true);
    EXPECT_EQ(held(), std::vector<std::string>{"Stick(Clone)"}) << "Hockey when nothing is stored";
    // The template is inactive and a copy takes that over, so the copy has to be switched on
    // explicitly.
    EXPECT_TRUE(weapon->CurrentWeapon->activeSelf());
    // Two changes without a frame between them leave two outgoing models, the stick and the sword,
    // and both must be gone once held() has run its frame.
    weapon->Change(WeaponName::Sword);
    weapon->Change(WeaponName::Mace);
    EXPECT_EQ(held(), std::vector<std::string>{"Mace(Clone)"});
}

TEST_F(AppearanceTest, ABotHoldsOneOfItsWeapons) {
    dressed(false, {SkinName::Luffy}, false, true);
    const std::vector<std::string> models = held();
    // The size is asserted because the next line reads the first element. Which of the three
    // weapons it is depends on a draw, so each is accepted.
    ASSERT_EQ(models.size(), 1u);
    EXPECT_TRUE(models[0] == "Stick(Clone)" || models[0] == "Sword(Clone)" || models[0] == "Mace(Clone)");
}

} // namespace
