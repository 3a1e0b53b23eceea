/*
 * Keeps the endpoint mock table in memory and in the preference store. IsMocked and MarkAsMocked
 * both reduce the key with RemoveMatchId, so requests that differ only in match id share one
 * entry.
 */
#include "core/state/APIMockData.h"

#include <regex>

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"

namespace vxc {

namespace {

constexpr const char* KEY = GlobalConstants::PrefKeyStorage::API_MOCK_DATA_KEY;

}  // namespace

APIMockData APIMockData::LoadAPIMockData() { return PrefsHandler::LoadData<APIMockData>(KEY); }

void APIMockData::SaveAPIMockData() const { PrefsHandler::SaveData(KEY, *this); }

void APIMockData::SetMockStates() {
    for (auto& [key, state] : _mockedEndpoints) state = MockState::TRUE;
}

void APIMockData::ClearMocks() { _mockedEndpoints.clear(); }

void APIMockData::DeleteAPIMockData() {
    _mockedEndpoints.clear();
    PrefsHandler::DeleteData(KEY);
}

std::string APIMockData::RemoveMatchId(std::string_view endpoint) {
    static const std::regex MATCH_ID("(/matches/)[^/]+");
    // Only the id goes, not the slash after it: "/matches/ab12/bet/POST" becomes
    // "/matches//bet/POST".
    return std::regex_replace(std::string(endpoint), MATCH_ID, "$1");
}

bool APIMockData::IsMocked(std::string_view endpoint) const {
    auto found = _mockedEndpoints.find(RemoveMatchId(endpoint));
    return found != _mockedEndpoints.end() && found->second == MockState::TRUE;
}

void APIMockData::MarkAsMocked(std::string_view endpoint) {
    // Overwrites any earlier state, so a key that was TRUE stops counting as mocked.
    _mockedEndpoints[RemoveMatchId(endpoint)] = MockState::IN_PROGRESS;
    SaveAPIMockData();
}

}  // namespace vxc
