/*
 * Keeps the version record in the preference store under one key; deleting removes only the stored
 * entry and leaves the object in memory as it was.
 */
#include "core/persistence/VersionData.h"

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"

namespace vxc {

VersionData VersionData::LoadVersionData() {
    return PrefsHandler::LoadData<VersionData>(GlobalConstants::PrefKeyStorage::VERSION_DATA_KEY);
}

void VersionData::SaveVersionData() const {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::VERSION_DATA_KEY, *this);
}

void VersionData::DeleteVersionData() const {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::VERSION_DATA_KEY);
}

}  // namespace vxc
