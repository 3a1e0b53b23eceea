/*
 * Gives the record tests three complete JSON objects as string constants. Being inline, each
 * constant is one object shared by the translation units that include the header. Adjacent raw
 * literals join into a single text without line breaks, so each piece must carry its own trailing
 * comma.
 */
#pragma once
// Replies written by hand in the server's form, shared by the record tests: every key present,
// in the order the records write them.

#include <string>

namespace vxc::testing {

// The three attacks have different damage (12, 9 and 30), so a value read into the wrong attack
// would show. A zero, resistance_electric, stands among the other resistances and is still written
// out.
inline const std::string ALIEN_TEXT =
    R"({"key":"gatear-1","rarity":"RARE","name":"Gatear","description":"Sharp teeth",)"
    R"("first_attack_name":"Bite","first_attack_type":"physical","first_attack_damage":12,)"
    R"("second_attack_name":"Zap","second_attack_type":"electric","second_attack_damage":9,)"
    R"("special_attack_name":"Venom","special_attack_type":"poison","special_attack_damage":30,)"
    R"("special_attack_cooldown":3,"defence_attack_name":"Shell","defence_damage_reduction":40,)"
    R"("defence_cooldown":2,"resistance_physical":10,"resistance_electric":0,"resistance_poison":25,)"
    R"("resistance_fire":5,"health":120,"skill_points":4,"spent_skill_points":2,"max_respawn_time":3600,)"
    R"("egg_drop_priority":7,"hatching_chance":55,"time_to_incubate":12})";

// Unhealthy, so it has a heal timer.
inline const std::string OWNED_ALIEN_TEXT =
    R"({"name":"Hoveye","is_healthy":"false","healty_timeout":300,"unhealthy_duration":600,)"
    R"("alien_uid":"a-7","key":"hoveye-2","unhealthy_until":"2026-03-01T12:05:00Z","health":80,)"
    R"("in_match":"false","first_attack_name":"Gaze","first_attack_type":"fire","first_attack_damage":11,)"
    R"("second_attack_name":"Blink","second_attack_type":"physical","second_attack_damage":6,)"
    R"("special_attack_name":"Beam","special_attack_type":"electric","special_attack_damage":25,)"
    R"("special_attack_cooldown":4,"defence_attack_name":"Lid","defence_damage_reduction":30,)"
    R"("defence_cooldown":3,"resistance_physical":5,"resistance_electric":15,"resistance_poison":0,)"
    R"("resistance_fire":20,"skill_points":3,"active_skills":1})";

// Progress stands at 1 of 3, which agrees with completed being false. Here the flag is a real JSON
// boolean, whereas the owned alien's is_healthy and in_match are the quoted text "false".
inline const std::string TASK_TEXT =
    R"({"title":"Win 3 matches","task_type":"win","completed":false,"current_value":1,"target_value":3,)"
    R"("reward":50})";

}  // namespace vxc::testing
