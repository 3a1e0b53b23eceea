/*
 * Defines the Creature and Team records, with the Element enum, that the mapper tests write and
 * read. Team nests Creature directly in a list, an optional and two kinds of smart pointer, next
 * to plain values, times and raw JSON. Their Fields tuples fix the keys and the key order that the
 * tests compare literally.
 */
#pragma once
// Small records that exercise every member kind of the mapping layer.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Mapper.h"

namespace vxc::test_records {

namespace json = vxc::platform::json;

enum class Element : std::int32_t { Physical = 0, Electric = 1, Poison = 2, Fire = 3 };
// Names start with a capital here; the lower-case forms such as "electric" come from the rule
// given on each field.
constexpr auto EnumMembers(Element) {
    using enum Element;
    return json::EnumTable<Element>(
        {{Physical, "Physical"}, {Electric, "Electric"}, {Poison, "Poison"}, {Fire, "Fire"}});
}

struct Creature {
    std::string Name;
    int Hp = 0;
    Element Attack = Element::Physical;
    // Optional, so that zero coins and no coins stay two different things.
    std::optional<int> Coins;
    std::optional<std::string> Note;

    static constexpr auto Fields() {
        using namespace json;
        return std::tuple{Field("name", &Creature::Name), Field("hp", &Creature::Hp),
                          Field("attack", &Creature::Attack, EnumRule::Camel),
                          Field("coins", &Creature::Coins), Field("note", &Creature::Note)};
    }
};

struct Team {
    // Default values other than empty or zero, like this one and Active below, show whether a read
    // left a member alone or reset it.
    std::string Id = "unset";
    std::vector<Creature> Aliens;
    std::map<std::string, int> Scores;
    std::optional<Creature> Leader;
    std::unique_ptr<Creature> Reserve;
    std::shared_ptr<Creature> Coach;
    json::Json Extra;
    // The braces give a defined start at the clock's epoch, which is the time an untouched Team
    // writes.
    json::TimePoint Created{};
    std::optional<json::TimePoint> Ended;
    double Ratio = 0;
    float Speed = 0;
    std::int64_t Big = 0;
    // Deliberately narrow, so that range checks can be tried with small numbers.
    std::uint8_t Small = 0;
    bool Active = true;
    std::optional<std::vector<std::string>> Tags;
    std::vector<Element> Weak;

    static constexpr auto Fields() {
        using namespace json;
        // The rule on "weak" applies to the elements of the list, not to the list itself. The
        // names are single capitalised words, so LowerFirst here and Camel in Creature give the
        // same text.
        return std::tuple{Field("id", &Team::Id),           Field("aliens", &Team::Aliens),
                          Field("scores", &Team::Scores),   Field("leader", &Team::Leader),
                          Field("reserve", &Team::Reserve), Field("coach", &Team::Coach),
                          Field("extra", &Team::Extra),     Field("created", &Team::Created),
                          Field("ended", &Team::Ended),     Field("ratio", &Team::Ratio),
                          Field("speed", &Team::Speed),     Field("big", &Team::Big),
                          Field("small", &Team::Small),     Field("active", &Team::Active),
                          Field("tags", &Team::Tags),       Field("weak", &Team::Weak, EnumRule::LowerFirst)};
    }
};

}  // namespace vxc::test_records
