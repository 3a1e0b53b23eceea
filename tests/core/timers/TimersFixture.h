#pragma once
// Fixture of the timer, clock and heartbeat tests: the client state of StateFixture, the
// server-call facade set up against a scripted loopback server (so core's server calls are real
// HTTP), a plain canvas for the popups, and the timer manager placed as the designers place it.
// HTTP replies are pumped without running frames, so no game or device time passes meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/timers/TimeSynchronizer.h"
#include "core/timers/TimerManager.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "platform/json/DateTime.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::testing {

class TimersFixture : public StateFixture {
protected:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr char TIMER_VARIABLES[] = "/maintenance/variables/";
    static constexpr char SPAWN[] = "Canvas/Spawn";

    TimersFixture() {
        // The shipped assets, with a settings asset of the test's own.
        _assets = dataDir() / "assets";
        std::filesystem::copy(Assets::Directory(), _assets);
        Assets::SetDirectory(_assets);
        PointFacadeAt(server.BaseUrl());
        // The server's clock agrees with the device's unless a test says otherwise.
        server.Script("GET", TIMER_VARIABLES, Reply(TimeVariables(engine::DeviceClock::UtcNow())));
        ScreenTemplates::Register();
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
    }
    void TearDown() override {
        // No reply may reach the next test's state through the shared main-thread queue.
        EXPECT_TRUE(Settle()) << _pendingCalls << " server calls still open";
        StateFixture::TearDown();
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
    }

    // A fresh facade whose Test environment is that address; it installs core's server calls.
    void PointFacadeAt(const std::string& baseUrl) {
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << baseUrl
            << R"("}],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,"RequestTimeoutSeconds":5.0})";
        APIManager::ResetForTesting();
        APIManager::Services();
        Track(TimerServerCalls::GetTimerVariables);
        Track(TimerServerCalls::FetchAliens);
        Track(TimerServerCalls::GetBattleArenaData);
        Track(TimerServerCalls::GetDailyTasks);
    }

    // The manager as the designers place it: one object with the clock and the manager.
    TimerManager& PlaceTimerManager() {
        engine::GameObject& object = engine::GameObject::Create("TimerManager");
        object.AddComponent<TimeSynchronizer>();
        return object.AddComponent<TimerManager>();
    }

    static ScriptedReply Reply(std::string body, int status = 200) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static std::string TimeVariables(TimePoint serverNow, int turnTimeout = 30) {
        return R"({"accept_timeout":20,"select_alien_timeout":30,"turn_timeout":)" +
               std::to_string(turnTimeout) + R"(,"current_time":")" +
               platform::json::FormatDateTime(serverNow) + R"("})";
    }

    // Runs the replies that reached the main thread, without running frames, until done holds.
    static bool Pump(const std::function<bool()>& done) { return PumpMainThreadUntil(done); }
    // Pumps until every server call that core made has ended.
    bool Settle() {
        return Pump([this] { return _pendingCalls == 0; });
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : server.Requests()) paths.push_back(request.path);
        return paths;
    }
    std::size_t CountOf(const std::string& path) const {
        std::size_t count = 0;
        for (const RecordedRequest& request : server.Requests()) count += request.path == path ? 1 : 0;
        return count;
    }

    // The message popups on the canvas, in sibling order, as the player reads them.
    static std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        engine::GameObject& spawn = engine::UI::FindObject(SPAWN);
        for (int i = 0; i < spawn.childCount(); ++i) {
            engine::GameObject& child = spawn.GetChild(i);
            const ErrorPopup* popup = child.GetComponent<ErrorPopup>();
            if (popup == nullptr || child.IsDestroyRequested() || popup->TextWidget() == nullptr) continue;
            texts.push_back(popup->TextWidget()->PlainText());
        }
        return texts;
    }

    LoopbackServer server;

private:
    // Counts the open calls of that kind.
    template <class Hook>
    void Track(Hook& hook) {
        hook = [this, inner = hook](auto onSuccess, auto onError) {
            auto task = inner(std::move(onSuccess), std::move(onError));
            ++_pendingCalls;
            task.Then([this] { --_pendingCalls; });
            return task;
        };
    }

    std::filesystem::path _assets;
    int _pendingCalls = 0;
};

}  // namespace vxc::testing
