#pragma once
// Where everything lies on the sprite sheet. Plain constants, shared by the
// renderer and by the art generator that paints the sheet.

namespace skorvane::sheet {

struct SheetRect {
  int x, y, w, h;
};

inline constexpr int SheetWidth = 240;
inline constexpr int SheetHeight = 500;

// The empty rink: same coordinates as the rink itself.
inline constexpr SheetRect RinkImage{0, 0, 240, 400};
// Mallet silhouette, black on white; ANDed before either mallet sprite.
inline constexpr SheetRect MalletMask{0, 400, 30, 30};
// Mallet 0 (the player's): red ring. Mallet 1 (the opponent's): blue ring.
inline constexpr SheetRect PlayerMalletSprite{30, 400, 30, 30};
inline constexpr SheetRect OpponentMalletSprite{60, 400, 30, 30};
inline constexpr SheetRect PuckMask{0, 430, 20, 20};
inline constexpr SheetRect PuckSprite{20, 430, 20, 20};

// The x of mallet `index`'s sprite: 30 for the player, 60 for the opponent.
constexpr int MalletSpriteX(int index) { return (index + 1) * 30; }

// Silhouette rule for a square of side n holding a disc of radius r: the pixel
// in column i, row j is inside when its distance from the square's centre is
// at most r.
constexpr bool InsideDisc(int i, int j, int n, int r) {
  const double c = (n - 1) / 2.0;
  const double dx = i - c;
  const double dy = j - c;
  return dx * dx + dy * dy <= static_cast<double>(r) * r;
}

}  // namespace skorvane::sheet
