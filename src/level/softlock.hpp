#pragma once

#include <string>
#include <vector>

#include "level/check.hpp"
#include "level/room_model.hpp"

// The soft-lock search: for every room with movable stones, every arrangement
// a player can push them into, coming in through any door or starting on the
// floor's start, taking the room's pickups or leaving them. A room passes
// when from every arrangement the player can still reach every door centre,
// stair and pickup it could reach in the room as designed. It fails as well
// when an enemy stands where no player walks in without pushing and can die
// on a tile a stone may be pushed into: its drop would stop the stone for good.
namespace level {

Report softlock(const Floors& floors);

}  // namespace level
