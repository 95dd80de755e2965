#include "stamps.hpp"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

// A stamp's picture and place: two stamps with the same key show the same pixels.
struct StampKey {
    const void* picture;
    Rect at;
    bool operator==(const StampKey&) const = default;
};

struct StampKeyHash {
    std::size_t operator()(const StampKey& key) const {
        std::size_t h = std::hash<const void*>{}(key.picture);
        for (const int n : {key.at.x, key.at.y, key.at.w, key.at.h}) {
            h ^= std::hash<int>{}(n) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        }
        return h;
    }
};

// More areas than this are drawn as one whole picture anyway.
constexpr std::size_t MAX_AREAS = 32;

}  // namespace

std::vector<Rect> areas_to_redraw(const std::vector<Stamp>& before, const std::vector<Stamp>& now, Rect whole) {
    // Pictures never change in place while held (copy on write), so a stamp
    // of the same picture at the same place shows the same pixels. Each
    // stamp of the frame finds the first of the last frame's like it, by its
    // key: a room of thousands of stones costs a look-up a stone, not a scan.
    // The first waiting stamp of each key, and after each stamp the next one like it.
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::unordered_map<StampKey, std::size_t, StampKeyHash> first_waiting;
    first_waiting.reserve(before.size());
    std::vector<std::size_t> next_like(before.size(), NONE);
    for (std::size_t i = before.size(); i-- > 0;) {
        auto [slot, fresh] = first_waiting.try_emplace({before[i].picture.identity(), before[i].at}, i);
        if (!fresh) next_like[i] = std::exchange(slot->second, i);
    }
    std::vector<bool> kept(before.size(), false);
    std::vector<Rect> areas;
    std::size_t last_match = 0;
    bool in_order = true;
    for (const Stamp& stamp : now) {
        const auto found = first_waiting.find({stamp.picture.identity(), stamp.at});
        if (found == first_waiting.end() || found->second == NONE) {
            areas.push_back(stamp.area());
            continue;
        }
        const std::size_t match = std::exchange(found->second, next_like[found->second]);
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
        // Far too many to come back under the limit: joining more only costs.
        if (joined.size() > 4 * MAX_AREAS) return {whole};
    }
    // Many changes at once (a new room, the menu) are drawn in one go.
    long long changed_pixels = 0;
    for (const Rect& area : joined) changed_pixels += 1LL * area.w * area.h;
    if (joined.size() > MAX_AREAS || 2 * changed_pixels > 1LL * whole.w * whole.h) return {whole};
    return joined;
}
