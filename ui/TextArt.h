#pragma once
// Pictures as text art: rows of characters whose density follows the pixels' brightness. The
// more-info panel and the story-file browser share it, each with its own width and glyph cap.
#include <string>

namespace tv {
class Texture;
}

namespace textart {

// The glyph of a pixel of luma L (BT.601, 0..1): index L * 7.5 into " .,-=+*#%@".
char Glyph(float r, float g, float b);

// The picture resized (nearest neighbour) to `width` columns and height / width * width rows
// (at least 1 each), walked from the top row down and right to left within a row, one glyph a
// pixel and "\n" after column 0; at most `maxGlyphs` glyphs.
std::string Convert(const tv::Texture& picture, int width, int maxGlyphs);

}  // namespace textart
