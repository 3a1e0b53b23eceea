#pragma once
// Fixture of the sign-in panels' tests: the menu fixture with the account templates, the sign-in
// screen opened as the canvas opens it, name paths under it, and a stricter secret check: no
// password or code of these tests in any log line, no password on the screen or in the plain
// preference file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "account/AccountTemplates.h"
#include "account/AuthScreen.h"
#include "engine/PlayerPrefs.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {

class AccountFixture : public MenuFixture {
protected:
    static constexpr char SCREEN[] = "Canvas/Spawn/AuthScreen";
    static constexpr char PASSWORD[] = "pw-SECRET-1";
    static constexpr char NEW_PASSWORD[] = "pw-SECRET-2";
    static constexpr char CODE[] = "code-SECRET-48";
    static constexpr const char* PASSWORDS[] = {PASSWORD, NEW_PASSWORD};

    AccountFixture() { AccountTemplates::Register(); }

    void TearDown() override {
        for (const auto& entry : _log.Entries()) {
            for (const char* secret : {PASSWORD, NEW_PASSWORD, CODE})
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << "logged: " << entry.message;
        }
        const std::string shown = engine::UI::Dump();
        const std::string prefs = PrefsFile();
        for (const char* secret : PASSWORDS) {
            EXPECT_EQ(shown.find(secret), std::string::npos) << "shown: " << shown;
            EXPECT_EQ(prefs.find(secret), std::string::npos) << "in the plain preferences";
        }
        MenuFixture::TearDown();
    }

    // The plain preference file as it is on disk once the pending saves are written.
    static std::string PrefsFile() {
        engine::PlayerPrefs::Flush();
        std::ifstream file(engine::PlayerPrefs::FilePath());
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // The sign-in screen as the canvas opens it a second after start, routed.
    AuthScreen* OpenAuth(const platform::json::Json& stored = platform::json::Json::object()) {
        StoreAccount(platform::json::Dump(stored));
        LoadMenu();
        engine().RunUntil(
            [] {
                auto* screen = engine::UI::TryFind<AuthScreen>(SCREEN);
                return screen && screen->IsRouted();
            },
            3000);
        return engine::UI::TryFind<AuthScreen>(SCREEN);
    }
    static std::string Path(const std::string& rest) { return std::string(SCREEN) + "/" + rest; }
    static AuthScreen* Screen() { return engine::UI::TryFind<AuthScreen>(SCREEN); }
    static std::optional<AuthScreen::Panel> Opened() {
        AuthScreen* screen = Screen();
        return screen ? screen->OpenedPanel() : std::nullopt;
    }
    static bool Active(const std::string& path) {
        engine::GameObject* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy() && !object->IsDestroyRequested();
    }
    static std::string Read(const std::string& path) { return engine::UI::ReadText(path); }
    static std::string ErrorPopupText() {
        return Active("Canvas/Spawn/ErrorPopup") ? engine::UI::ReadText("Canvas/Spawn/ErrorPopup/Text") : "";
    }
    static void CloseErrorPopups() {
        while (engine::GameObject* popup = engine::UI::TryFindObject("Canvas/Spawn/ErrorPopup")) {
            engine::Object::DestroyImmediate(popup);
        }
    }

    // Presses the button and runs frames until `done` holds (false when it never does).
    bool ClickUntil(const std::string& path, const std::function<bool()>& done, int maxFrames = 3000) {
        if (!engine::UI::Click(path)) return false;
        return engine().RunUntil(done, maxFrames);
    }
    int CountSent(const std::string& path) const {
        int count = 0;
        for (const auto& request : _server.Requests()) count += request.path == path;
        return count;
    }
    std::string LastBody(const std::string& path) const {
        std::string body;
        for (const auto& request : _server.Requests())
            if (request.path == path) body = request.body;
        return body;
    }
};

}  // namespace vxc::testing
