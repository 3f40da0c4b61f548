#pragma once
// What the waiting room and the level loading screen share: the pulsing video
// and icon-ad frame, the icon advertisement itself, and the taps on the
// more-apps and video buttons.
#include "engine/math/geometry.h"
#include "engine/nodes/node.h"

/// Video button: 0.6 and back to 0.5 of the design scale, half a second each, for ever.
void runVideoButtonPulse(engine::Node* videoButton);
/// Icon-ad frame: full and 0.9 of the design scale, half a second each, for ever.
void runIconFramePulse(engine::Node* iconAdFrame);
/// Brings the frame on screen and shows the host's icon ad in it when the host
/// has one loaded; otherwise tells the host to hide its icon (the frame stays parked).
void placeIconAd(engine::Node* iconAdFrame);
/// Where iconAdFrame is parked until an icon ad is loaded.
engine::Vec2 iconFrameParking();

/// A tap inside the more-apps button opens the host's more-apps page. True when it did.
bool tapMoreApps(const engine::Node& moreAppsButton, engine::Vec2 point);
/// A tap inside the video button opens the video sponsor page. True when it did.
bool tapVideo(const engine::Node& videoButton, engine::Vec2 point);
