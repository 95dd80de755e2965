#pragma once

// Every room is a grid of 13 x 9 square tiles: columns 0 to 12, rows 0 to 8.
namespace grid {
inline constexpr int COLUMNS = 13;
inline constexpr int ROWS = 9;
}  // namespace grid
