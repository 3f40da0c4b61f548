#pragma once
// Review pictures: a contact sheet of every generated picture, and scene previews that
// place pictures where the scenes put them, to check that they fit each other.
#include <filesystem>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

void writeContactSheet(const std::vector<Entry>& entries, const std::filesystem::path& assetDir,
                       const std::filesystem::path& out);

/// A preview file lists "name [x y] [scale=s] [anchor=ax,ay] [rotation=deg] [flipx] [flipy]
/// [opacity=0..255]" lines after "@canvas WxH colour=#rrggbb"; a picture without a position
/// is placed at its manifest "at=" point. "@layer scale=sx,sy about=x,y" scales what follows.
void renderPreview(const std::filesystem::path& previewFile, const std::vector<Entry>& entries,
                   const std::filesystem::path& assetDir, const std::filesystem::path& out);

}  // namespace assetgen
