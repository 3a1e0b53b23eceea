/*
 * Names the duration members once, in a table that both directions walk: Apply reads a JSON object
 * into them and ToJson writes them out under the same keys. Apply takes a partial object, and a
 * key outside the table is refused.
 */
#include "devserver/Durations.h"

#include "devserver/HttpError.h"

namespace vxc::devserver {
namespace {

// Calls f with a JSON name and a reference to the member, so f can read or assign. A member left
// out of this list is unknown to Apply and absent from ToJson.
template <class F>
void ForEachMember(Durations& d, F f) {
    f("accept_timeout", d.acceptTimeout);
    f("select_alien_timeout", d.selectAlienTimeout);
    f("turn_timeout", d.turnTimeout);
    f("tutorial_turn_timeout", d.tutorialTurnTimeout);
    f("attack_dwell_ms", d.attackDwellMs);
    f("ready_seconds", d.readySeconds);
    f("pair_after_ms", d.pairAfterMs);
    f("queue_timeout_seconds", d.queueTimeoutSeconds);
    f("opponent_think_ms", d.opponentThinkMs);
    f("heal_seconds", d.healSeconds);
    f("incubation_seconds", d.incubationSeconds);
    f("access_token_seconds", d.accessTokenSeconds);
    f("refresh_token_seconds", d.refreshTokenSeconds);
    f("database_token_seconds", d.databaseTokenSeconds);
}

}  // namespace

void Durations::Apply(const nlohmann::ordered_json& values) {
    if (!values.is_object()) throw HttpError(400, "durations must be a JSON object");
    // Values go into a copy first, so an object refused halfway changes nothing.
    Durations next = *this;
    for (const auto& [key, value] : values.items()) {
        bool known = false;
        ForEachMember(next, [&](const char* name, int& member) {
            if (key != name) return;
            known = true;
            // The type test must come first, because get throws the JSON library's own error on a
            // string.
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > 100'000'000)
                throw HttpError(400, "\"" + key + "\" must be a whole number of at least 0");
            member = value.get<int>();
        });
        if (!known) throw HttpError(400, "unknown duration \"" + key + "\"");
    }
    *this = next;
}

nlohmann::ordered_json Durations::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    Durations copy = *this;
    ForEachMember(copy, [&](const char* name, int& member) { json[name] = member; });
    return json;
}

}  // namespace vxc::devserver
