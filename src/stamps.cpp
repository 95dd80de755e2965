#include "stamps.hpp"

#include <cstddef>

std::vector<Rect> areas_to_redraw(const std::vector<Stamp>& before, const std::vector<Stamp>& now, Rect whole) {
    // Pictures never change in place while held (copy on write), so a stamp
    // of the same picture at the same place shows the same pixels.
    auto same = [](const Stamp& a, const Stamp& b) { return a.picture.is(b.picture) && a.at == b.at; };
    std::vector<bool> kept(before.size(), false);
    std::vector<Rect> areas;
    std::size_t last_match = 0;
    bool in_order = true;
    for (const Stamp& stamp : now) {
        std::size_t match = before.size();
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!kept[i] && same(before[i], stamp)) {
                match = i;
                break;
            }
        }
        if (match == before.size()) {
            areas.push_back(stamp.area());
            continue;
        }
        // Stamps that stayed but changed their order of drawing may overlap differently.
        if (match < last_match) in_order = false;
        last_match = match;
        kept[match] = true;
    }
    if (!in_order) return {whole};
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!kept[i]) areas.push_back(before[i].area());
    }
    // Clipped to the screen, overlapping ones joined, so no pixel is drawn twice.
    std::vector<Rect> joined;
    for (Rect area : areas) {
        area = overlap(area, whole);
        if (is_empty(area)) continue;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < joined.size(); ++i) {
                if (is_empty(overlap(joined[i], area))) continue;
                area = bounding(area, joined[i]);
                joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
        }
        joined.push_back(area);
    }
    // Many changes at once (a new room, the menu) are drawn in one go.
    long long changed_pixels = 0;
    for (const Rect& area : joined) changed_pixels += 1LL * area.w * area.h;
    if (joined.size() > 32 || 2 * changed_pixels > 1LL * whole.w * whole.h) return {whole};
    return joined;
}
