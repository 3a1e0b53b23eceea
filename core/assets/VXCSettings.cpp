/*
 * Loads the settings and looks up addresses by environment, with process-wide overrides replacing
 * the asset's endpoints. Overrides take effect only inside Load, so settings loaded earlier keep
 * their endpoints.
 */
#include "core/assets/VXCSettings.h"

#include <stdexcept>
#include <vector>

#include "core/assets/Assets.h"
#include "engine/Log.h"

namespace vxc {
namespace {

// A value without a member name is shown as its number.
std::string NameOf(VXCSettings::Environment environment) {
    if (const auto name = platform::json::MemberName(environment)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(environment));
}

DesignerTable<VXCSettings::Environment, std::string>& EndpointOverrides() {
    static DesignerTable<VXCSettings::Environment, std::string> overrides;
    return overrides;
}

}  // namespace

VXCSettings VXCSettings::Load() {
    VXCSettings settings = Assets::Load<VXCSettings>(ASSET_NAME);
    for (const auto& [environment, baseUrl] : EndpointOverrides()) {
        // Removing the environment's entries before inserting the override leaves exactly one for
        // FindEntry to find.
        std::erase_if(settings.APIEndpoints, [&](const auto& entry) { return entry.Key == environment; });
        settings.APIEndpoints.insert(settings.APIEndpoints.begin(), {environment, baseUrl});
    }
    return settings;
}

void VXCSettings::SetAPIEndpointOverride(Environment environment, std::string baseUrl) {
    auto& overrides = EndpointOverrides();
    // Keeps at most one override per environment, so the last one set wins.
    std::erase_if(overrides, [&](const auto& entry) { return entry.Key == environment; });
    if (!baseUrl.empty()) overrides.push_back({environment, std::move(baseUrl)});
}

std::string VXCSettings::GetDomainByEnvironment(Environment environment) const {
    // An entry with an empty text counts as found and is returned without a log line, whereas
    // GetAPIEndpoint treats an empty one as missing.
    if (const auto* domain = FindEntry(EnvironmentDomains, environment)) return *domain;
    engine::Debug::LogError(ERROR_NOT_CONFIGURED + NameOf(environment));
    return "";
}

std::string VXCSettings::GetCurrentDomain() const { return GetDomainByEnvironment(_currentEnvironment); }

const std::string& VXCSettings::GetAPIEndpoint(Environment environment) const {
    const auto* endpoint = FindEntry(APIEndpoints, environment);
    if (endpoint == nullptr || endpoint->empty())
        throw std::out_of_range(ERROR_NOT_CONFIGURED + NameOf(environment));
    // The reference points into APIEndpoints, so it must not outlive this object or a change to
    // that table.
    return *endpoint;
}

}  // namespace vxc
