/*
 * Thin layer over the engine's audio player; switching sound changes the two volumes and issues no
 * start or stop.
 */
#include "game/app/sound.h"

#include "engine/stage/engine.h"

unsigned playSoundEffect(const std::string& file, bool loop) {
    return engine::audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void setSoundLevels(bool soundOn) {
    engine::audio().setBackgroundMusicVolume(soundOn ? kMusicVolumeOn : 0.0f);
    engine::audio().setEffectsVolume(soundOn ? kEffectsVolumeOn : 0.0f);
}
