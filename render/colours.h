// The fixed colours of the pictures, as 0x00BBGGRR; all others come from the plot options.
#pragma once

#include <cstdint>

namespace nmv {

inline constexpr int32_t kBlack = 0x000000;
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kRed = 0x0000FF;     // RGB 255, 0, 0
inline constexpr int32_t kGreen = 0x008000;   // RGB 0, 128, 0
inline constexpr int32_t kYellow = 0x00FFFF;  // RGB 255, 255, 0
inline constexpr int32_t kBlue = 0xFF0000;    // RGB 0, 0, 255
inline constexpr int32_t kPurple = 0x800080;
inline constexpr int32_t kFuchsia = 0xFF00FF;
inline constexpr int32_t kAqua = 0xFFFF00;
inline constexpr int32_t kSilver = 0xC0C0C0;
inline constexpr int32_t kMediumGrey = 0xA4A0A0;

}  // namespace nmv
