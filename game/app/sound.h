#pragma once
// How the game uses the audio player. One music track runs from launch to the
// end, silently at first. Sound on/off is done with the two volumes only:
// effects are always started, at volume 0 when sound is off.
#include <string>

inline constexpr const char* kBackgroundMusic = "Surgery_Level_Screen.mp3";
inline constexpr float kMusicVolumeOn = 0.4f;
inline constexpr float kEffectsVolumeOn = 1.0f;

/// Starts an effect at pitch 1, pan 0, gain 1 and returns its id.
unsigned playSoundEffect(const std::string& file, bool loop = false);
/// Sound on: music 0.4, effects 1.0; off: both 0.
void setSoundLevels(bool soundOn);
