#pragma once
// The colours of the game's screens, shared by the scene builders and by the components
// that tint their own widgets (the level-set menu's level buttons).
#include "engine/core/Types.hpp"

namespace pc::palette {

inline constexpr Color kPanel{0.05f, 0.08f, 0.14f, 0.82f};
inline constexpr Color kButton{0.13f, 0.32f, 0.72f, 0.95f};
inline constexpr Color kButtonGreen{0.12f, 0.55f, 0.28f, 0.95f};
inline constexpr Color kButtonRed{0.72f, 0.16f, 0.14f, 0.95f};
inline constexpr Color kButtonGrey{0.35f, 0.37f, 0.42f, 0.9f};
inline constexpr Color kText{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kGold{1.f, 0.84f, 0.25f, 1.f};
inline constexpr Color kShade{0.f, 0.f, 0.f, 0.55f};
// The tint of a button that cannot be pressed now: darker, and as solid as the button, so
// that it still reads over the moving scene.
inline constexpr Color kDisabledTint{0.55f, 0.55f, 0.55f, 1.f};

}  // namespace pc::palette
