/*
 * Turns a patient number into a fixed set of colours, a girl flag and a hair style, returned by
 * value. The cheek and line colours take no patient and are common to all.
 */
#pragma once
// How each patient looks, shared by the waiting-room figure, the portrait and the face rig.
#include "tools/assetgen/canvas.h"

namespace assetgen {

enum class HairStyle { Spiky, Curly, Long, Pigtails };

struct PatientLook {
    Rgba skin, hair, shirt, legs, shoes;
    bool girl;
    HairStyle hair_style;
};

inline PatientLook lookOf(int patient) {
    const Rgba light{1.0, 0.84, 0.72, 1}, tan{0.8, 0.56, 0.4, 1};
    // Only 2, 3 and 4 have their own case; 1 and any other number get the spiky-haired default.
    switch (patient) {
        case 2: return {tan, {0.13, 0.1, 0.1, 1}, {0.3, 0.7, 0.36, 1}, {0.75, 0.62, 0.4, 1}, {0.85, 0.3, 0.2, 1}, false, HairStyle::Curly};
        case 3: return {light, {0.66, 0.27, 0.12, 1}, {0.96, 0.5, 0.7, 1}, {0.96, 0.5, 0.7, 1}, {0.85, 0.2, 0.45, 1}, true, HairStyle::Long};
        case 4: return {light, {0.95, 0.76, 0.32, 1}, {0.62, 0.46, 0.88, 1}, {0.62, 0.46, 0.88, 1}, {0.35, 0.3, 0.7, 1}, true, HairStyle::Pigtails};
        default: return {light, {0.47, 0.28, 0.13, 1}, {0.25, 0.55, 0.92, 1}, {0.18, 0.25, 0.5, 1}, {0.3, 0.3, 0.35, 1}, false, HairStyle::Spiky};
    }
}

// The alpha of 0.45 lets the skin show through.
inline Rgba cheekColour() { return {1.0, 0.55, 0.55, 0.45}; }
inline Rgba lineColour() { return {0.3, 0.16, 0.1, 1}; }

}  // namespace assetgen
