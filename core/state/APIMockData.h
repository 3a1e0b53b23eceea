#pragma once
// APIMockData: the endpoint mock registry, a persisted table from request key to MockState.
//
// A request key is the request's endpoint text followed directly by its verb name
// ("/user/detail/GET"). With the mocking switch on, the request core gives a request whose key
// is not TRUE a single attempt and records the key as IN_PROGRESS; the registry holds no
// replies and changes nothing else about a request. Every lookup and store normalises the key
// first (RemoveMatchId), so the identifiers after "/matches/" fall out of it.
//
// Stored under "APIMockData" through PrefsHandler as {"_mockedEndpoints":{"<key>":<state>,...}},
// states as numbers. Owned by LocalDataStorage: Init loads it and calls SetMockStates, sign-out
// calls ClearMocks. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

class APIMockData {
public:
    enum class MockState : std::int32_t {
        FALSE = 0,        // never left in the map
        IN_PROGRESS = 1,  // recorded in this run (or stored so by an earlier one)
        TRUE = 2,         // recorded in an earlier run: requests with it are left alone
    };

    // The key's state by normalised key. Its contents change; the map itself is never replaced.
    const std::map<std::string, MockState>& MockedEndpoints() const { return _mockedEndpoints; }

    // The stored registry, or a new empty one (also when the stored text cannot be read).
    static APIMockData LoadAPIMockData();
    // Writes the whole registry under "APIMockData" and saves the preference store.
    void SaveAPIMockData() const;
    // Every key to TRUE, in memory only.
    void SetMockStates();
    // Empties the map, in memory only: the stored text stays until the next save.
    void ClearMocks();
    // Empties the map and deletes the stored text.
    void DeleteAPIMockData();
    // Kept for its callers; it reports nothing.
    void PrintAllEndpoints() const {}

    // Every "/matches/" followed by one or more characters other than "/" becomes "/matches/".
    static std::string RemoveMatchId(std::string_view endpoint);
    // True exactly when the normalised key is held with the state TRUE.
    bool IsMocked(std::string_view endpoint) const;
    // The normalised key to IN_PROGRESS (added when absent), then the whole registry is saved.
    void MarkAsMocked(std::string_view endpoint);

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("_mockedEndpoints", &APIMockData::_mockedEndpoints, EnumRule::Number)};
    }

private:
    std::map<std::string, MockState> _mockedEndpoints;
};

}  // namespace vxc
