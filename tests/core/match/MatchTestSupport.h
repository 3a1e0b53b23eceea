#pragma once
// Helpers of the match tests: signing a player in by name, reading match documents, and
// recording the betting events with the frame each came in.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/match/MatchData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Event.h"
#include "engine/Time.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc::testing {

inline LocalDataStorage& Storage() { return *LocalDataStorage::Instance(); }

// The signed-in account: player id "p1" and the given name (none when absent).
inline void SignInAs(const std::optional<std::string>& name, const std::string& uid = "p1") {
    platform::json::Json account = {{"uid", uid}};
    if (name) account["name"] = *name;
    auto read = platform::json::ReadJson<PlayerOnboardData>(account);
    ASSERT_TRUE(read.HasValue()) << read.Error();
    Storage().PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(std::move(*read)));
}

// A match document read as the listener reads it; null (and a test failure) when unreadable.
inline std::shared_ptr<MatchData> Document(std::string_view text) {
    auto read = MatchData::Read(text);
    EXPECT_TRUE(read.HasValue()) << text << ": " << read.Error();
    return read.HasValue() ? read.Value() : nullptr;
}

inline std::string TextOf(const MatchData& match) { return platform::json::WriteText(match); }

struct BetRecorder {
    struct Raise {
        std::string event;
        std::optional<bool> value;
        std::int64_t frame;
        bool operator==(const Raise&) const = default;
    };
    std::vector<Raise> raises;
    // The raises without their frames.
    std::vector<std::pair<std::string, std::optional<bool>>> Seen() const {
        std::vector<std::pair<std::string, std::optional<bool>>> seen;
        for (const auto& raise : raises) seen.emplace_back(raise.event, raise.value);
        return seen;
    }
    engine::Subscription challenger{DataEvents::OnChallengerBettingStateChanged,
                                    [this](std::optional<bool> value) {
                                        raises.push_back({"challenger", value, engine::Time::frameCount()});
                                    }};
    engine::Subscription opponent{DataEvents::OnOpponentBettingStateChanged,
                                  [this](std::optional<bool> value) {
                                      raises.push_back({"opponent", value, engine::Time::frameCount()});
                                  }};
};

inline void PrintTo(const BetRecorder::Raise& raise, std::ostream* out) {
    *out << raise.event << "(" << (raise.value ? (*raise.value ? "true" : "false") : "undecided") << ")@"
         << raise.frame;
}

}  // namespace vxc::testing
