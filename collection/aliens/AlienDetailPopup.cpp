/*
 * Shows one alien record and keeps it current while the player visits the skill tree or deletes
 * the alien. Init copies the record and passes it to the icon, texts, stats and delete
 * confirmation, and it runs again with the stored record once the skill tree closes. Two
 * subscriptions drive the rest: the deletion one lasts from OnEnable to OnDisable, the skill tree
 * one from SkillTree until that screen closes or the popup is destroyed.
 */
#include "collection/aliens/AlienDetailPopup.h"

#include "collection/common/CollectionUi.h"
#include "collection/skilltree/SkillTreeScreen.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Templates.h"

namespace vxc {

void AlienDetailPopup::Init(const OwnedAlien& alien) {
    _alien = alien;
    if (_alienIcon) _alienIcon->SetSprite(CollectionUi::IconName(alien.Name));
    if (_alienName) _alienName->SetText(ScreenTemplates::ToUpper(alien.Name));
    if (_skillPoints) {
        _skillPoints->SetText(std::string(SKILL_POINTS_PREFIX) + "<color=#" + CollectionUi::Rgb(_spColor) +
                              ">" + std::to_string(alien.SkillPoints) + "</color>");
    }
    // AlienStats gets a shared copy of its own, so a later Init that overwrites _alien leaves the
    // record it was given unchanged.
    if (_alienStats) _alienStats->Init(std::make_shared<const OwnedAlien>(alien));
    if (_alienDelete) _alienDelete->Init(alien);
}

void AlienDetailPopup::OnEnable() {
    if (!_alienDelete) return;
    // The handler holds a Ref and tests it before the call, where a bare this could outlive the
    // popup.
    engine::Ref<AlienDetailPopup> self(this);
    _deleted = _alienDelete->OnAlienDeleted.Subscribe([self] {
        if (self) self->Close();
    });
}

void AlienDetailPopup::OnDisable() {
    if (_alienDelete && _deleted) _alienDelete->OnAlienDeleted.Unsubscribe(*_deleted);
    _deleted.reset();
}

void AlienDetailPopup::OnDestroy() {
    // OnDisable drops only the deletion link, so the link to a skill tree that is still open has
    // to be removed here.
    UnlinkSkillTree();
    Popup::OnDestroy();
}

void AlienDetailPopup::SkillTree() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::SkillTree);
    ScreenManager* screens = ScreenManager::Instance();
    // The lookup has to follow the event, which asks for the screen to be opened. If the active
    // screen is not a SkillTreeScreen, the popup stays as it was, with no new subscription.
    auto* tree = dynamic_cast<SkillTreeScreen*>(screens ? screens->ActiveGameScreen() : nullptr);
    if (!tree) return;
    // Drops the link of an earlier call first; overwriting its stored id would leave that
    // subscription with no way to remove it.
    UnlinkSkillTree();
    _skillTreeScreen = tree;
    engine::Ref<AlienDetailPopup> self(this);
    _skillTreeClosed = tree->OnClosed.Subscribe([self] {
        if (self) self->OnSkillTreeClosed();
    });
    tree->Init(_alien);
}

void AlienDetailPopup::UnlinkSkillTree() {
    if (_skillTreeScreen && _skillTreeClosed) _skillTreeScreen->OnClosed.Unsubscribe(*_skillTreeClosed);
    _skillTreeClosed.reset();
    _skillTreeScreen = nullptr;
}

void AlienDetailPopup::OnSkillTreeClosed() {
    UnlinkSkillTree();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<AlienData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    if (data) {
        for (const OwnedAlien& owned : data->Aliens) {
            // The record is found again by AlienUID, and the local data pointer keeps the list
            // alive while Init reads from it.
            if (owned.AlienUID == _alien.AlienUID) {
                Init(owned);
                return;
            }
        }
    }
    // The alien is no longer the player's: nothing left to show.
    Close();
}

void AlienDetailPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<AlienDetailPopup>();
        popup._alienIcon = &ScreenTemplates::AddImage(root, "AlienIcon");
        popup._alienName = &ScreenTemplates::AddText(root, "AlienName");
        popup._skillPoints = &ScreenTemplates::AddText(root, "SkillPoints");
        auto& statsObject = engine::GameObject::Create("AlienStats", &root, true);
        auto& stats = statsObject.AddComponent<AlienStats>();
        stats.SetTexts(&ScreenTemplates::AddText(statsObject, "SkillLevel"),
                       &ScreenTemplates::AddText(statsObject, "AttackOneDamage"),
                       &ScreenTemplates::AddText(statsObject, "AttackTwoDamage"),
                       &ScreenTemplates::AddText(statsObject, "AttackSpecialDamage"),
                       &ScreenTemplates::AddText(statsObject, "Defense"),
                       &ScreenTemplates::AddText(statsObject, "Health"));
        popup._alienStats = &stats;
        // The click handlers run long after this builder has returned, so they capture a Ref by
        // value.
        engine::Ref<AlienDetailPopup> target(popup);
        ScreenTemplates::AddButton(root, "SkillTreeButton", "SKILL TREE", [target] {
            if (target) target->SkillTree();
        });
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        popup._alienDelete = &ConfirmAlienDelete::Build(root);
        return root;
    });
}

}  // namespace vxc
