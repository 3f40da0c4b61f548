/*
 * Defines the globals and a reset that repeats their initial values by hand. A variable added or a
 * default changed here must be mirrored in resetGameState, or one test's state leaks into the
 * next.
 */
#include "game/app/game_state.h"

bool isBG_Sound = true;
int which_character = 0;
int WhichLevel = 0;
int random_num = 0;
bool RateUsManage = false;
int open_check = 0;
bool isPlayAreaPopupOpen = false;
float CustomScaleX = 0.0f;
float CustomScaleY = 0.0f;
engine::Size ResolutionSize{0.0f, 0.0f};
float Device_Resosultion_Height = 0.0f;
float StoreiconadX = 0.0f;
float StoreiconadY = 0.0f;

void resetGameState() {
    isBG_Sound = true;
    which_character = 0;
    WhichLevel = 0;
    random_num = 0;
    RateUsManage = false;
    open_check = 0;
    isPlayAreaPopupOpen = false;
    CustomScaleX = 0.0f;
    CustomScaleY = 0.0f;
    ResolutionSize = {0.0f, 0.0f};
    Device_Resosultion_Height = 0.0f;
    StoreiconadX = 0.0f;
    StoreiconadY = 0.0f;
}
