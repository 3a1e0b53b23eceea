// No paid purchase is lost, as a user meets it: vxc buys a coin pack against the development
// server, whose confirmation fails once; the device store keeps the purchase open in the data
// folder; the next start, once signed in, has it confirmed and the coins rise by the pack once;
// a third start changes nothing.

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DevServerProcess.h"
#include "engine/AtomicFile.h"
#include "store/DeviceStoreSetUp.h"
#include "tests/app/StoredAccount.h"
#include "tests/app/VxcRun.h"

namespace vxc {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class StorePurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vxc-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        _data = _root / "data";
        std::string error;
        ASSERT_TRUE(
            _server.Start(fs::path(VXC_APP_PATH).parent_path() / app::DevServerProcess::EXECUTABLE_NAME,
                          {"--control"}, _root / "devserver.log", error))
            << error;
    }
    void TearDown() override {
        _server.Stop();
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    Json Call(const std::string& method, const std::string& path, const Json& body = Json::object()) {
        return testing::CallDevServer(_server.address(), _access, method, path, body);
    }

    // An onboarded account of the server, stored on the device as a signed-in player's is.
    void StoreOnboardedAccount(const std::string& email) {
        _access = testing::StoreOnboardedAccount(_server.address(), _data, email);
    }

    testing::Outcome Play(const std::string& steps) {
        const fs::path script = _root / ("script-" + std::to_string(++_runs) + ".txt");
        std::ofstream(script) << steps;
        return testing::RunVxc(
            {"--server", _server.address(), "--data-dir", _data.string(), "--play", script.string()}, _root,
            true);
    }
    int ServerCoins() { return Call("GET", "/user/detail/").value("coins", -1); }
    // The device store's unfinished purchases, as its ledger in the data folder holds them.
    std::size_t OpenPurchases() const {
        const auto text = engine::ReadWholeFile(_data / DeviceStoreSetUp::LEDGER_FILE_NAME);
        if (!text) return 0;
        const Json ledger = Json::parse(*text, nullptr, false);
        return ledger.is_object() ? ledger.value("purchases", Json::array()).size() : 0;
    }

    fs::path _root;
    fs::path _data;
    app::DevServerProcess _server;
    std::string _access;
    int _runs = 0;
};

constexpr char SIGNED_IN[] =
    "wait screen Canvas/Spawn/MainMenuScreen 30\n"
    "wait text \"Logged in as: \" 10\n";
constexpr char OPEN_SHOP[] =
    "press Canvas/Spawn/MainMenuScreen/ShopButton\n"
    "wait screen Canvas/Spawn/ShopScreen/Sections/CurrencySection/Rows/Row0/Item0 15\n";

TEST_F(StorePurchaseTest, APurchaseWhoseConfirmationFailedIsCreditedOnceAtTheNextStartAfterSignIn) {
    StoreOnboardedAccount("ann@example.test");
    const int start = ServerCoins();
    ASSERT_EQ(start, 500);
    Call("POST", "/control/fail",
         {{"route", "POST /transactions/purchase/googleplay/"}, {"status", 503}, {"times", 1}});

    // First start: the pack of 60 is paid, its confirmation fails; the player reads that it waits.
    testing::Outcome run = Play(std::string(SIGNED_IN) + OPEN_SHOP +
                                "press Canvas/Spawn/ShopScreen/Sections/CurrencySection/Rows/Row0/Item0/"
                                "PurchaseButton\n"
                                "wait text \"Your purchase could not be confirmed yet\" 15\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("API call attempt"), std::string::npos) << "no request line for the player";
    EXPECT_EQ(ServerCoins(), start);
    EXPECT_EQ(OpenPurchases(), 1u) << "the store keeps it open in the data folder";

    // Second start, signed in again by the stored account: the coins rise by the pack.
    const std::string shopShows = "wait text \"CoinsAmount | Text \\\"560\\\"\" 20\n";
    run = Play(std::string(SIGNED_IN) + OPEN_SHOP + shopShows);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ServerCoins(), start + 60);
    EXPECT_EQ(OpenPurchases(), 0u) << "finished with the store once confirmed";

    // Third start: nothing left to confirm, nothing credited again.
    run = Play(std::string(SIGNED_IN) + OPEN_SHOP + shopShows);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ServerCoins(), start + 60);
    EXPECT_EQ(Call("GET", "/control/state").value("receipts", -1), 1) << "one receipt credited";
}

}  // namespace
}  // namespace vxc
