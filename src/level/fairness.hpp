#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "level/check.hpp"
#include "level/room_model.hpp"

// The fairness rules, each checked on every floor:
//   arrival-distance  no enemy within two tiles (Manhattan) of a door's
//                     arrival tile or of the floor's starting tile
//   first-fight       the first room with enemies on the critical path holds
//                     at most two enemies, at most one of them a saber
//   heart-spacing     along the critical path, no more than 8 enemies between
//                     two hearts (the start of the floor counts as one)
//   late-heart        no heart in a room the critical path enters after the
//                     floor's last fight, unless that room has a fight itself
//   unique-layout     no two rooms of a floor with the same stones, cracked
//                     stones, movable stones and stairs, mirror images included
//   drops-in-reach    no enemy stands on, or can walk to, a tile the player
//                     cannot reach: a creature drops its pickup where it dies
//   archer-in-line    until the critical path has passed a room with the
//                     background lesson_archers (on this floor or an earlier
//                     one), no archer in, or one free step from, the row or
//                     column of the tile the critical path enters a room by,
//                     within 4 tiles of it (the spit's reach)
// The critical path is the solver's route. An enforced rule reports errors,
// any other rule warnings only.
namespace level {

extern const std::vector<std::string> FAIRNESS_RULES;

// Rule -> the floors it is enforced on; nothing: on every floor.
using Enforced = std::map<std::string, std::optional<std::set<std::string>>>;

// "RULE" or "RULE=F1,F2" or "all"; throws std::invalid_argument for a rule that does not exist.
void enforce(Enforced& enforced, const std::string& value);

// A floor's critical path as its design names it, room by room; it takes the
// place of the solver's route on that floor.
using Paths = std::map<std::string, std::vector<std::string>>;

Report fairness(const Floors& floors, const Enforced& enforced, const Paths& paths = {});

}  // namespace level
