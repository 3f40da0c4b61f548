/*
 * Divides the window's size by the design side matching its orientation, so 1024 x 768 gives
 * factors of 1 just as 768 x 1024 does.
 */
#include "game/app/design_fit.h"

#include "engine/stage/engine.h"

float DesignScaleX() {
    const engine::Size win = engine::director().getWinSize();
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float DesignScaleY() {
    const engine::Size win = engine::director().getWinSize();
    // A square window fails both strict comparisons, so both axes divide by 1024.
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

float DesignScale() { return (DesignScaleX() + DesignScaleY()) / 2.0f; }

engine::Vec2 DesignPoint(float x, float y) { return {x * DesignScaleX(), y * DesignScaleY()}; }
