#pragma once
// The narrow interface between the toolkit and a terminal: the toolkit paints
// a whole cell grid and hands it over after each event; the backend shows it
// and delivers input events.
#include <optional>
#include <vector>

#include "platform/term/types.h"

namespace mg::term {

// One screen cell. A wide character sits in its lead cell; the cell to its
// right is marked `wideTail` and shows nothing of its own.
struct Cell {
  char32_t ch = U' ';
  Attribute fg = ColorDefault;
  Attribute bg = ColorDefault;
  bool wideTail = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A width x height grid of cells, row by row.
class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Cell& at(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[Index(x, y)]; }

  // The characters of row y as UTF-8, wide tails left out.
  std::string RowText(int y) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Current terminal size in cells.
  virtual Point Size() const = 0;
  // Waits for the next input event; Event::Type::Closed when input has ended.
  virtual Event PollEvent() = 0;
  // Shows the grid; the terminal cursor at `cursor`, or hidden when empty.
  virtual void Present(const CellGrid& grid, std::optional<Point> cursor) = 0;
  // Turns reporting of the left mouse button on or off.
  virtual void SetMouse(bool on) = 0;
  // Restores the terminal; safe to call more than once.
  virtual void Close() = 0;
};

}  // namespace mg::term
