#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/font.hpp"
#include "platform/picture.hpp"

struct Viewport;

// What one concrete kind of sprite shares among all its objects: the pictures
// it loads once from the data files and the copies scaled to the current tile
// size. Each concrete class owns one SpriteClass; a subclass that looks the
// same as its parent still keeps a store of its own.
//
// Scaling is lazy: preparing a class only notes how each of its pictures is
// made at the current size (its recipe); a picture is made when it is first
// asked for. A recipe that did not change keeps its picture, so a reload at
// the same size scales nothing, and a resize scales only what is drawn after
// it. The pictures of the last two sizes stay for a quick way back when they
// are smaller ones (a trip from 450p through 1080p to 4K returns to each at
// once); larger ones are let go, so memory shrinks with the window.
class SpriteClass {
public:
    // Notes the class's pictures for the current tile size; the viewport may
    // be absent when the class meets its first object before the window is known.
    using Prepare = std::function<void(SpriteClass&, const Viewport*)>;

    SpriteClass(std::string name, Prepare prepare);
    ~SpriteClass();
    SpriteClass(const SpriteClass&) = delete;
    SpriteClass& operator=(const SpriteClass&) = delete;

    const std::string& name() const { return name_; }
    // Prepares the class's pictures for the current tile size.
    void update_render_context(const Viewport* viewport);
    // The tile size the pictures were last prepared for; 0 before the first time.
    int prepared_tile_size() const { return prepared_tile_size_; }

    // Drops every picture and font; the next preparation makes them again.
    void release();
    // Checks every file the class's preparation reads, on a scratch store,
    // decoding nothing and leaving this class as it was: start-up finds a
    // broken sheet of a class before any room or shot needs it. Throws as
    // the preparation would. Returns the paths of the pictures it checked,
    // which start-up then has decoded while the menu waits.
    std::vector<std::string> check_files() const;

    // The picture at `relative_path` below the image directory, loaded on first use only.
    const Picture& base_picture(const std::string& relative_path);
    // Lets go of the base picture at `relative_path`; the next use loads it again.
    void forget_base_picture(const std::string& relative_path) { base_pictures_.erase(relative_path); }
    bool holds_base_picture(const std::string& relative_path) const { return base_pictures_.contains(relative_path); }
    // Checks once that the picture at `relative_path` is there and is a PNG
    // and returns its size, reading only the file's header: preparing a class
    // fails on a broken file at once, and decodes nothing until a picture is
    // first drawn.
    std::pair<int, int> check_picture(const std::string& relative_path);
    // Checks a sheet that views are cut from in source pixels; throws
    // InstallationError naming the file and the size it needs when it is
    // smaller than min_width x min_height.
    void check_sheet(const std::string& relative_path, int min_width, int min_height);

    // The base picture scaled to the given size in tiles of the current tile
    // size, kept under `key`.
    void prepare_picture(const std::string& key, const std::string& relative_path, double width_tiles,
                         double height_tiles);
    // A sheet of `count` equal frames in one row, scaled to `count` frames of
    // frame_width x frame_height tiles, kept as frames under `key`.
    void prepare_frames(const std::string& key, const std::string& relative_path, int count, double frame_width_tiles,
                        double frame_height_tiles);
    // Any picture made by `make`; `recipe` names everything the result
    // depends on (sources and sizes), so an unchanged recipe keeps its picture.
    void prepare_made(const std::string& key, const std::string& recipe, std::function<Picture()> make);
    // The font at `relative_path` below the font directory, opened at this pixel size when first used.
    void prepare_font(const std::string& key, const std::string& relative_path, int pixel_size);

    // Keeps a finished picture under `key` at once.
    void set_picture(const std::string& key, Picture picture);
    // Throws std::out_of_range when the class prepared no such picture.
    const Picture& picture(const std::string& key) const { return pictures_.get(key); }
    const std::vector<Picture>& frames(const std::string& key) const { return frames_.get(key); }

    // Lets go of the pictures made under `key` (of this size and the last);
    // its recipe stays, so the next picture(key) makes it again.
    void forget_picture(const std::string& key) { pictures_.forget(key); }
    // Whether a picture made under `key` is held in memory.
    bool holds_picture(const std::string& key) const { return pictures_.holds(key); }

    // Hands over a picture made elsewhere (in pieces, ahead of time) for
    // `key`, if `recipe` is still the one noted for it and nothing is made
    // yet; otherwise it is dropped.
    void offer_picture(const std::string& key, const std::string& recipe, Picture picture) {
        pictures_.offer(key, recipe, std::move(picture));
    }
    // Makes one thing the class will draw at the current size and does not
    // hold yet: first a source picture it checked (a decode), then a picture,
    // frame list or font. False when everything is made already. Classes
    // whose objects appear in the middle of play (shots, blasts, drops) are
    // made ready this way in idle time, so their first frame decodes nothing.
    bool make_next();
    // Whether the class's preparation checked the picture at `relative_path`.
    bool checks(const std::string& relative_path) const { return checked_sizes_.contains(relative_path); }

    void set_font(const std::string& key, Font font);
    const Font& font(const std::string& key) const { return fonts_.get(key); }

    // How many pictures, frame lists and fonts the class has made so far (for
    // tests, benchmarks and the game's preparation of a room ahead of time).
    // A band of a picture made in pieces counts as one.
    int made_count() const { return pictures_.made + frames_.made + fonts_.made + bands_; }
    // Notes a piece of a picture made ahead in pieces (a band of a background).
    void note_band() { ++bands_; }
    // How many base pictures the class has decoded so far.
    int decoded_count() const { return decoded_; }
    // Whether the picture, frame list or font under `key` is made for the
    // current size, so asking for it costs nothing.
    bool is_made(const std::string& key) const {
        return pictures_.is_made(key) || frames_.is_made(key) || fonts_.is_made(key);
    }

private:
    // Things of one type kept under keys, each made from its recipe when first asked for.
    template <class T>
    class Store {
    public:
        void prepare(const std::string& key, const std::string& recipe, long long pixels, std::function<T()> make);
        void set(const std::string& key, T value);
        const T& get(const std::string& key) const;
        void clear() { slots_.clear(); }
        void forget(const std::string& key);
        bool holds(const std::string& key) const;
        bool is_made(const std::string& key) const;
        void offer(const std::string& key, const std::string& recipe, T value);
        // Makes the first thing noted and not made; false when there is none.
        bool make_next();

        mutable int made = 0;

    private:
        struct Version {
            std::string recipe;
            long long pixels = 0;
            std::function<T()> make;
            mutable std::optional<T> value;
        };
        struct Slot {
            Version current;
            // Made pictures of earlier, smaller sizes, the latest first.
            std::vector<Version> previous;
        };
        static constexpr std::size_t KEPT_SIZES = 2;
        std::unordered_map<std::string, Slot> slots_;
    };

    std::string name_;
    Prepare prepare_;
    int prepared_tile_size_ = 0;
    int decoded_ = 0;
    int bands_ = 0;
    std::unordered_map<std::string, Picture> base_pictures_;
    std::unordered_map<std::string, std::pair<int, int>> checked_sizes_;
    Store<Picture> pictures_;
    Store<std::vector<Picture>> frames_;
    Store<Font> fonts_;
};
