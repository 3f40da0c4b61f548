#pragma once
// The window's icon, from the PNG the asset generator draws for the program.
#include <SDL.h>

#include <filesystem>

/// Gives the window the picture in `png` as its icon; false (and no icon) if it cannot be read.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& png);
