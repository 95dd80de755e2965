#include "class_wide_state.hpp"

#include <cstdlib>

#include "base/music_manager.hpp"
#include "harness/environment.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"
#include "sprites/background.hpp"
#include "sprites/flash_style.hpp"
#include "sprites/hpup.hpp"
#include "sprites/living_object.hpp"

ClassWideState::ClassWideState()
    : tile_size_(Sprite::tile_size),
      sidebar_width_(Sprite::sidebar_width),
      scaling_(Sprite::scaling),
      drop_heart_chance_(LivingObject::_DROP_HEART_CHANCE),
      heal_(Hpup::_HEAL) {
    if (const char* value = std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) framebuffer_acceleration_ = value;
}

void ClassWideState::OnTestEnd(const testing::TestInfo&) { restore(); }

void ClassWideState::restore() const {
    Sprite::tile_size = tile_size_;
    Sprite::sidebar_width = sidebar_width_;
    Sprite::scaling = scaling_;
    Sprite::viewport.reset();
    // The difficulty values of the menu's default choice.
    LivingObject::_DROP_HEART_CHANCE = drop_heart_chance_;
    Hpup::_HEAL = heal_;
    // Flashes as drawn, the game's default.
    FlashStyle::_CALM = false;
    // No room's background stays decoded from a test's data into the next.
    Background::let_go();
    // Music on, nothing requested yet, no stream: a test's stream is gone with it.
    MusicManager::set_stream(nullptr);
    MusicManager::set_sound(true);
    MusicManager::_CURRENT_SOUND.clear();
    // Effects silent: a test's channels are gone with it.
    SoundEffectManager::set_channels(nullptr);
    // A test that opened the audio device leaves none open for the next one.
    media::close_audio();
    // Windows present from plain memory: an accelerated window loads the
    // system's GL driver, whose allocations the leak checker reports.
    if (framebuffer_acceleration_) {
        set_environment("SDL_FRAMEBUFFER_ACCELERATION", *framebuffer_acceleration_);
    } else {
        unset_environment("SDL_FRAMEBUFFER_ACCELERATION");
    }
}
