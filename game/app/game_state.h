#pragma once
// The game-wide state through which the screens hand information to each
// other. Plain globals, touched only on the engine's main thread; none is
// persisted.
#include "engine/math/geometry.h"

/// Sound is on: when false, music and effects stay at volume 0.
extern bool isBG_Sound;
/// The patient (1..4) chosen last in the waiting room; 0 once the waiting room has settled.
extern int which_character;
/// The patient scene the next scene change opens (1..4).
extern int WhichLevel;
/// Rotating index that decides which figures the waiting room shows.
extern int random_num;
/// The rating prompt may be offered in this run (the game was started before).
extern bool RateUsManage;
/// 1 while the exit confirmation popup is open.
extern int open_check;
/// True while a treatment scene's popup or end-of-treatment sequence is up.
extern bool isPlayAreaPopupOpen;
/// A treatment scene's snapshot of DesignScaleX / DesignScaleY.
extern float CustomScaleX;
extern float CustomScaleY;
/// The window size in device pixels before the design resolution was set.
extern engine::Size ResolutionSize;
/// The device's screen height in pixels.
extern float Device_Resosultion_Height;
/// Where the icon advertisement goes, in design units.
extern float StoreiconadX;
extern float StoreiconadY;

/// Puts every game-wide variable back to its value at process start (for tests).
void resetGameState();
