#pragma once

// How strongly creatures and blasts flash: as drawn, or calmed for players
// sensitive to flashing light (`--calm-flashes`), so that no part of the
// screen flashes more than three times a second (WCAG 2.3.1, the general
// flash and red flash thresholds; the measure is tests/harness/flash_meter.hpp).
// Set once at start-up, before any sprite is drawn.
class FlashStyle {
public:
    static inline bool _CALM = false;
};
