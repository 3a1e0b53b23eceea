#include "core/persistence/PrefsHandler.h"

namespace vxc {

void PrefsHandler::DeleteData(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return;
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::Save();
}

void PrefsHandler::ReportUnreadable(const std::string& key) {
    // Only the key: the parser's message may quote part of the stored text.
    engine::Debug::LogWarning("[PrefsHandler] LoadData: the stored \"" + key +
                              "\" cannot be read and is treated as absent");
}

void PrefsHandler::Store(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

}  // namespace vxc
