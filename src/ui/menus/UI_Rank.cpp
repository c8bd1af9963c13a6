/*
 * Builds the leaderboard from a stored list, or on first use from templates plus the player, and
 * shows it as rows. Data comes first: LoadData or Init fills Ranks and PLayerId, then InitRanks
 * sorts, numbers and instantiates. PLayerId is what ties the player to an entry, since sorting
 * moves entries around. While the board is enabled, a level-up event reloads the list and rebuilds
 * the rows.
 */
#include "ui/menus/UI_Rank.h"

#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "core/RankStore.h"
#include "core/Scene.h"
#include "core/Uuid.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace ka {

void UI_Rank::Awake() {
    if (RankStore::Exists()) {
        LoadData();
    } else {
        Init();
    }
    InitRanks(true);
}

void UI_Rank::OnEnable() {
    TrackingOpenRank();
    EventDispatcherExtension::RegisterListener(this, EventID::LevelUp,
                                               EventListener(this, &UI_Rank::OnLevelUpEvent));
}

void UI_Rank::OnDisable() {
    // At teardown the bus may be gone already; asking for it would make a new one.
    if (!EventDispatcher::IsNull()) {
        EventDispatcherExtension::RemoveListener(this, EventID::LevelUp,
                                                 EventListener(this, &UI_Rank::OnLevelUpEvent));
    }
}

void UI_Rank::Init() {
    if (InitData) {
        for (const RankData& templ : InitData->Ranks) {
            CreateRank(templ, true);
        }
    }
    RankData player;
    player.Name = "PLAYER";
    player.Nationality = National::Vietnamese;
    // The player's own progress from the start: a board made after some matches must not show the
    // player at level 1 until it is next opened.
    player.Level = LocalDatabase::LoadProgress(SaveKey::Level);
    player.Exp = LocalDatabase::LoadProgress(SaveKey::CurrentExp);
    // CreateRank returns a reference into Ranks that the next push_back may invalidate, so the id
    // is copied out at once.
    PLayerId = CreateRank(player, false).Id;
    SaveData();
}

void UI_Rank::LoadData() {
    RankStore::Loaded loaded = RankStore::Load();
    PLayerId = std::move(loaded.playerId);
    Ranks = std::move(loaded.ranks);
}

void UI_Rank::SaveData() {
    RankStore::Save(Ranks, PLayerId);
}

// Copies only the name and nation from the source and gives the entry a fresh id. With isInitPoint
// the level and experience are drawn at random; without it they are taken from the source, as the
// player's entry needs.
RankData& UI_Rank::CreateRank(const RankData& rank, bool isInitPoint) {
    RankData made;
    made.Id = Uuid::NewV4();
    made.Name = rank.Name;
    made.Nationality = rank.Nationality;
    // The place stays 0 until InitRanks numbers the sorted list, so the list that Init saves still
    // holds zeros.
    made.Rank = 0;
    if (isInitPoint) {
        made.Level = engine::Random::range(RankLevelRandomInit.x, RankLevelRandomInit.y);
        made.Exp = engine::Random::range(RankExpRandomInit.x, RankExpRandomInit.y);
    } else {
        made.Level = rank.Level;
        made.Exp = rank.Exp;
    }
    made.DevelopFactor = DevelopFactor::VerySlow;
    Ranks.push_back(std::move(made));
    return Ranks.back();
}

void UI_Rank::InitRanks(bool isAlign) {
    // Highest level first, so that index 0 becomes rank 1 in the loop below.
    SortRanks(false);
    for (std::size_t i = 0; i < Ranks.size(); ++i) {
        Ranks[i].Rank = static_cast<int>(i) + 1;
    }
    // A negative MaxRankShow is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned count.
    const std::size_t shown = std::min(Ranks.size(), static_cast<std::size_t>(std::max(MaxRankShow, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        InstantiateRankItem(Ranks[i], Ranks[i].Id == PLayerId);
    }
    const auto player = std::find_if(Ranks.begin(), Ranks.end(),
                                     [this](const RankData& entry) { return entry.Id == PLayerId; });
    // A player outside the shown places gets one extra row at the end. With MaxRankShow 50, rank
    // 72 makes 51 rows, while rank 50 was already added by the loop and is not repeated.
    if (player != Ranks.end() && player->Rank > MaxRankShow) {
        InstantiateRankItem(*player, true);
    }
    if (isAlign) {
        AlignCenter(_playerRankItem.get());
    }
}

void UI_Rank::SortRanks(bool isAsc) {
    std::sort(Ranks.begin(), Ranks.end(), [isAsc](const RankData& a, const RankData& b) {
        // Only Level is compared, and strictly, as std::sort requires. Entries of equal level have
        // no guaranteed order among themselves.
        return isAsc ? a.Level < b.Level : a.Level > b.Level;
    });
}

void UI_Rank::OnLevelUp(int level) {
    // Replaces the list in memory with the stored one, so the new level must be set after this
    // call or it would be overwritten.
    LoadData();
    const auto player = std::find_if(Ranks.begin(), Ranks.end(),
                                     [this](const RankData& entry) { return entry.Id == PLayerId; });
    if (player != Ranks.end()) {
        player->Level = level;
    }
    // The old rows go first, because InitRanks only adds rows. It is then told not to align, so
    // the content stays where the user scrolled it.
    ClearAllItems();
    InitRanks(false);
}

void UI_Rank::OnLevelUpEvent(engine::Component* /*sender*/, const EventPayload& level) {
    OnLevelUp(level.asInt());
}

void UI_Rank::InstantiateRankItem(const RankData& data, bool isPlayer) {
    const engine::GameObject* templ = m_Item.get();
    engine::Transform* content = m_Content.get();
    if (templ == nullptr || content == nullptr) {
        return;
    }
    engine::GameObject* copy = engine::GameObject::instantiate(*templ, content);
    copy->setActive(true);
    UI_RankItem* item = copy->getComponent<UI_RankItem>();
    if (item == nullptr) {
        return;
    }
    item->Set(data, isPlayer);
    // Without a catalogue or a matching flag, the row keeps the picture of its template.
    if (engine::Image* flag = item->m_National.get(); flag != nullptr && EnsignsData) {
        if (engine::SpriteRef picture = EnsignsData->FlagOf(data.Nationality)) {
            flag->sprite = std::move(picture);
        }
    }
    if (isPlayer) {
        // Remembered so that InitRanks can align the content to this row.
        _playerRankItem = item;
    }
}

void UI_Rank::ClearAllItems() {
    engine::Transform* content = m_Content.get();
    if (content == nullptr) {
        return;
    }
    // A copy: the list must not change under the loop.
    const std::vector<engine::Transform*> rows = content->children();
    for (engine::Transform* row : rows) {
        // Hidden now so that the rebuilt rows take their places in this frame's layout.
        row->gameObject().setActive(false);
        engine::GameObject::destroy(&row->gameObject());
    }
}

void UI_Rank::AlignCenter(UI_RankItem* item) {
    engine::RectTransform* rect = m_ContentRect.get();
    if (item == nullptr || rect == nullptr) {
        return;
    }
    engine::Transform& moved = rect->transform();
    const engine::Vec3 position = moved.localPosition();
    // Only y changes; x and z keep their current values.
    moved.setLocalPosition({position.x, GetCenter(*item), position.z});
}

// Derives the offset from the row's zero-based place among its siblings, inactive ones included.
// With _offsetWidth 100, index 5 and a content width of 400 the result is 500 - 100 - 200 = 200.
// Without a content rectangle the width counts as 0.
float UI_Rank::GetCenter(const UI_RankItem& item) const {
    const engine::Transform& row = item.transform();
    int index = 0;
    if (const engine::Transform* parent = row.parent()) {
        const auto& siblings = parent->children();
        index = static_cast<int>(std::find(siblings.begin(), siblings.end(), &row) - siblings.begin());
    }
    const engine::RectTransform* rect = m_ContentRect.get();
    const float width = rect != nullptr ? rect->rect().width() : 0.0f;
    return _offsetWidth * static_cast<float>(index) - _offsetWidth - 0.5f * width;
}

void UI_Rank::TrackingOpenRank() {
    const engine::Scene* active = engine::Engine::current().scenes().activeScene();
    // Every enabling of the board counts as an opening, but only while Main is the active scene.
    if (active == nullptr || active->name() != SceneName(Scene::Main)) {
        return;
    }
    AnalyticsSetup::Instance()->LogEvent("rank", {AnalyticsSetup::GetParam("rank_open", std::int32_t{1})});
}

} // namespace ka
