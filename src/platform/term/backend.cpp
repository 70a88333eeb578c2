/*
 * Builds the row-major cell grid and reads one row back as UTF-8 text.
 */
#include "platform/term/backend.h"

#include "platform/term/text.h"

namespace mg::term {

CellGrid::CellGrid(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

std::string CellGrid::RowText(int y) const {
  std::string out;
  // A row outside the grid reads as empty text instead of indexing past the cells.
  if (y < 0 || y >= height_) return out;
  for (int x = 0; x < width_; ++x) {
    const Cell& c = at(x, y);
    // Skipping tails writes each wide character only once.
    if (!c.wideTail) Utf8Append(out, c.ch);
  }
  return out;
}

}  // namespace mg::term
