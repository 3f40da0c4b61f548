#pragma once
// Where eyes, brows, nose and mouth of the close-up face lie, in design coordinates (768 x 1024,
// y up). Every rig picture is drawn in these coordinates, so eyes, eyelids, brows, nose, mouth and teeth
// of all four patients meet wherever the scenes place their sprites.
namespace assetgen::face {

constexpr double kHeadX = 384, kHeadY = 690, kHeadRx = 332, kHeadRy = 410;
constexpr double kEyeLeftX = 262, kEyeRightX = 506, kEyeY = 745;
constexpr double kEyeRx = 80, kEyeRy = 64;         // the openings in the face
constexpr double kIrisR = 34, kPupilR = 16;
constexpr double kBrowBoyY = 878, kBrowGirlY = 866;
constexpr double kNoseX = 374, kNoseY = 703;
constexpr double kMouthX = 383, kMouthY = 516;
constexpr double kLipRx = 288, kLipRy = 172;       // outer edge of the lips
constexpr double kInnerRx = 270, kInnerRy = 156;   // the dark inside of the mouth
constexpr double kEarLeftX = 52, kEarRightX = 716, kEarY = 700;

inline double eyeX(int side) { return side < 0 ? kEyeLeftX : kEyeRightX; }

}  // namespace assetgen::face
