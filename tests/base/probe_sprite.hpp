#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/context.hpp"
#include "base/sprite.hpp"

// A sprite whose behaviour a test scripts: it records its updates in a shared
// log and runs an optional action during each update.
class Probe : public Sprite {
public:
    Probe(std::string label, std::vector<std::string>& log, SpriteType type = SpriteType::GHOST)
        : Sprite(sprite_class()), name(std::move(label)), log_(log), type_(type) {}

    static SpriteClass& sprite_class() {
        static SpriteClass instance("Probe", [](SpriteClass&, const Viewport*) { ++prepared; });
        return instance;
    }
    static inline int prepared = 0;

    void update(Context& context) override {
        log_.push_back(name);
        if (on_update) on_update(context);
    }
    Picture image() const override { return picture; }
    SpriteType sprite_type() const override { return type_; }

    std::string name;
    Picture picture;
    std::function<void(Context&)> on_update;

private:
    std::vector<std::string>& log_;
    SpriteType type_;
};
