/*
 * Runs GetWinRate against a table of scripted replies and checks the record, the callbacks and the
 * request sent. One service and one server are shared by all rows, so each row scripts its reply
 * just before its call and looks only at the latest request. The cases separate a valid rate of 0
 * from a failure, which yields null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/PlayerProfileService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

class PlayerProfileServiceTest : public ServiceFixture {};

struct WinRateCase {
    std::string name;
    ScriptedReply reply;
    // An optional keeps 0.0 apart from no result: {"wins":3} must give a record whose rate is 0,
    // while a 401 must give no record at all.
    std::optional<double> winrate;  // none: the task yields null
    std::string error;              // what onError receives; empty: no error
};

TEST_F(PlayerProfileServiceTest, TheWinRateIsReadAsTheServerGivesItAndFailuresAreReported) {
    const std::vector<WinRateCase> rows = {
        {"a rate", Reply(200, R"({"winrate":0.625})"), 0.625, ""},
        {"no rate reads as 0", Reply(200, R"({"wins":3})"), 0.0, ""},
        {"empty reply", Reply(200, ""), std::nullopt, "[PlayerProfileService] GetWinRate: Response is empty"},
        {"null", Reply(200, "null"), std::nullopt,
         "[PlayerProfileService] GetWinRate: Deserialized object is null"},
        {"not a number", Reply(200, R"({"winrate":"high"})"), std::nullopt,
         "[PlayerProfileService] GetWinRate: JSON deserialization failed - {*}"},
        {"an error body is no rate of 0", Reply(401, R"({"detail":"expired"})"), std::nullopt,
         "[PlayerProfileService] GetWinRate: Request failed with HTTP status 401"},
    };
    const PlayerProfileService service(_server.BaseUrl(), false, _network.Transport());
    for (const WinRateCase& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("GET", "/matches/winrate/", row.reply);
        std::vector<std::string> errors;
        std::shared_ptr<PlayerWinrateResponse> delivered;
        const auto record = Await(service.GetWinRate([&](const auto& r) { delivered = r; },
                                                     [&](const std::string& e) { errors.push_back(e); }));
        // Compares pointers, so on success the callback and the task must share one object, and on
        // failure both must be null.
        EXPECT_EQ(record, delivered);
        // Tests for presence and not for the value, so the 0.0 row takes this branch.
        if (row.winrate) {
            ASSERT_NE(record, nullptr);
            EXPECT_DOUBLE_EQ(record->Winrate, *row.winrate);
        } else {
            EXPECT_EQ(record, nullptr);
        }
        ExpectTexts(row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error},
                    errors);
        // The server keeps earlier requests, so back() picks the one this row sent.
        EXPECT_EQ(_server.Requests().back().verb, "GET");
        EXPECT_EQ(_server.Requests().back().path, "/matches/winrate/");
    }
}

}  // namespace
}  // namespace vxc::testing
