/*
 * Turns a species name into its GlobalConstants::Alien value by a linear search through a fixed
 * table, comparing without regard to letter case.
 */
#include "collection/common/AlienNames.h"

#include <array>
#include <cctype>

namespace vxc {
namespace {

// The position in this table is the enum value that FromName returns, so the order must match
// GlobalConstants::Alien. "scrat", for example, matches the ninth entry and gives the value 8.
constexpr std::array<std::string_view, 22> NAMES = {
    "YOMAMMA", "MARINIAC", "HYDROPHANT", "GATEAR",  "HOVEYE",  "CARNALGAE", "VIXENTRIA", "GOTGAARI",
    "SCRAT",   "ZAPTAIL",  "TICTICK",    "CRICKET", "RICINOX", "VOSTMA",    "SHROOM",    "FLASHER",
    "KAPPID",  "CHIRCHIP", "GRUNT",      "HYDEEK",  "BLOBBY",  "TERRORPHIN"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the casts.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<GlobalConstants::Alien> AlienNames::FromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (SameIgnoringCase(NAMES[i], name)) return static_cast<GlobalConstants::Alien>(i);
    }
    return std::nullopt;
}

}  // namespace vxc
