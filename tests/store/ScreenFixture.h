#pragma once
// Fixture of the store's screen tests: StoreFixture's client state, server and canvas, the store's
// templates, and the Android platform with its store initialised as the manager's platform.

#include <memory>
#include <string>
#include <vector>

#include "core/gamedata/ShopItem.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "store/AndroidTransactionPlatform.h"
#include "store/StoreTemplates.h"
#include "tests/store/StoreFixture.h"

namespace vxc::testing {

class ScreenFixture : public StoreFixture {
protected:
    static constexpr char SPAWN[] = "Canvas/Spawn";

    ScreenFixture() {
        WidgetTemplates::Register();
        StoreTemplates::Register();
        _platform = AndroidTransactionPlatform::Create(AlienRarityStorage::Load());
        TransactionManager::SetInstance(_platform);
        engine().RunUntil([&] { return _platform->StoreController() != nullptr; }, 20);
    }
    void TearDown() override {
        _platform.reset();
        StoreFixture::TearDown();
    }

    std::shared_ptr<AndroidTransactionPlatform>& platform() { return _platform; }

    // Records stored from the server so far, counted by their change events: a test waits for
    // the last refresh it caused, so no reply is left on its way when the test ends.
    int profiles = 0, eggs = 0, dailyTasks = 0;
    bool WaitFor(const int& counter, int count) {
        return engine().RunUntil([&] { return counter >= count; }, 5000);
    }

    template <class T>
    T& Make(const std::string& templateName, const std::string& parent = SPAWN) {
        engine::GameObject* object =
            engine::Templates::Instantiate(templateName, &engine::UI::FindObject(parent));
        if (!object || !object->GetComponent<T>()) throw std::runtime_error("no " + templateName + " made");
        return *object->GetComponent<T>();
    }

    static bool Active(const std::string& path) {
        engine::GameObject* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy() && !object->IsDestroyRequested();
    }
    static bool Interactable(const std::string& path) {
        return engine::UI::Find<engine::Button>(path).interactable();
    }
    static std::string Text(const std::string& path) { return engine::UI::ReadText(path); }

    static ShopItem Item(const std::string& title, std::vector<std::string> aliens, int mobilePrice = 50,
                         int xp = 0) {
        ShopItem item;
        item.Uid = "uid-" + title;
        item.Title = title;
        item.MobilePrice = mobilePrice;
        item.Price = 3;
        item.XP = xp;
        for (const std::string& name : aliens) {
            Alien alien;
            alien.Name = name;
            item.Aliens.push_back(alien);
        }
        return item;
    }

    // Requests the server saw from `from` on, as "VERB path".
    std::vector<std::string> Sent(std::size_t from = 0) const {
        std::vector<std::string> sent;
        auto requests = server.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            sent.push_back(requests[i].verb + " " + requests[i].path);
        return sent;
    }

private:
    std::shared_ptr<AndroidTransactionPlatform> _platform;
    engine::Subscription _profileChanged{DataEvents::OnPlayerProfileDataChanged,
                                         [this](const std::shared_ptr<PlayerProfileData>&) { ++profiles; }};
    engine::Subscription _eggsChanged{DataEvents::OnEggDataChanged,
                                      [this](const std::shared_ptr<EggData>&) { ++eggs; }};
    engine::Subscription _dailyTasksChanged{DataEvents::OnDailyTaskDataChanged,
                                            [this](const std::shared_ptr<DailyTaskData>&) { ++dailyTasks; }};
};

}  // namespace vxc::testing
