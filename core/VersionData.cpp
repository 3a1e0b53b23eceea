/*
 * Loads and saves the version record through PrefsHandler. Both directions must use the same key,
 * or a load would miss what was saved.
 */
#include "core/VersionData.h"

#include "core/GlobalConstants.h"
#include "core/PrefsHandler.h"

namespace vxc {

VersionData VersionData::LoadVersionData() {
    return PrefsHandler::LoadData<VersionData>(GlobalConstants::PrefKeyStorage::VERSION_DATA_KEY);
}

void VersionData::SaveVersionData() const {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::VERSION_DATA_KEY, *this);
}

}  // namespace vxc
