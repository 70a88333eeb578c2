#pragma once
// A named rectangular view of the toolkit: its properties, its text buffer
// (written through a select-graphic-rendition interpreter), its cursor and
// scroll origin, and the edit steps a line editor uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/term/backend.h"
#include "platform/term/types.h"

namespace mg::term {

class View;

// The line editor of an editable view: receives the keys no binding took.
class Editor {
 public:
  virtual ~Editor() = default;
  virtual void Edit(View& view, std::uint16_t key, char32_t ch, Mod mod) = 0;
};

// An editor made from a function.
std::shared_ptr<Editor> MakeEditor(std::function<void(View&, std::uint16_t, char32_t, Mod)> edit);

// The toolkit's default line editor: characters and Space insert, Backspace
// deletes back, Delete forward, Enter breaks the line, arrows move, Page Up
// and Page Down move by a page.
std::shared_ptr<Editor> DefaultEditor();

class View {
 public:
  View(std::string name, int x0, int y0, int x1, int y1);

  const std::string& Name() const { return name_; }
  // The frame edges: the frame lies on them, the content strictly inside.
  int X0() const { return x0_; }
  int Y0() const { return y0_; }
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  // Inner size: (x1 - x0 - 1) columns by (y1 - y0 - 1) rows.
  Point Size() const { return {x1_ - x0_ - 1, y1_ - y0_ - 1}; }

  // Properties, read on every draw.
  bool frame = true;
  std::string title;
  Attribute fgColor = ColorDefault;
  Attribute bgColor = ColorDefault;
  Attribute selFgColor = ColorDefault;  // the highlighted (cursor) line
  Attribute selBgColor = ColorDefault;
  bool highlight = false;   // paint the cursor line in the selected-line colours
  bool wrap = false;        // wrap long lines at the inner width
  bool autoscroll = false;  // keep the last lines in sight (the origin follows the text's end)
  bool editable = false;    // hand unbound keys to the editor
  char32_t mask = 0;        // shown instead of every character; 0 for none
  std::shared_ptr<Editor> editor;

  // Appends text. Select-graphic-rendition sequences (ESC [ ... m) set the
  // colours of what follows; other escape sequences are dropped, control
  // characters are shown as '?', a tab advances to the next multiple of 4,
  // CR is dropped, LF starts a new line.
  void Write(std::string_view text);
  // Empties the text; the cursor and the origin stay.
  void Clear();
  // The whole text, each line followed by a line feed.
  std::string Buffer() const;
  // Line y of the text (not counting the origin); InvalidPoint past the end.
  std::pair<std::string, Error> Line(int y) const;
  int LineCount() const { return static_cast<int>(lines_.size()); }

  // Cursor in inner-area cells; refused (InvalidPoint) outside the inner area.
  Point Cursor() const { return {cx_, cy_}; }
  Error SetCursor(int x, int y);
  // Scroll origin: the text cell shown at the inner top left; no negatives.
  Point Origin() const { return {ox_, oy_}; }
  Error SetOrigin(int x, int y);

  // Edit steps at the cursor; they scroll to keep the cursor in sight.
  void EditWrite(char32_t ch);
  void EditDelete(bool back);
  void EditNewLine();
  // Moves by characters (dx) and lines (dy) within the text.
  void MoveCursor(int dx, int dy);
  // Moves the cursor and the origin together by whole pages of rows (down
  // for positive, up for negative), never past the text: where a full page
  // no longer fits, the text's first or last rows are shown and the cursor
  // goes on to its first or last row.
  void MovePage(int pages);
  // The same by `n` rows: the text scrolls at once, the cursor keeping its
  // row on screen until the text's first or last row is in sight.
  void MoveRows(int n);

  // Paints the view onto the grid; the frame and title in the given colours.
  void Draw(CellGrid& grid, Attribute frameFg, Attribute frameBg, bool asciiFrame);

 private:
  friend class Gui;
  static constexpr std::uint16_t kUnset = 0xFFFF;

  struct TextCell {
    char32_t ch = U' ';
    std::uint16_t fg = kUnset;  // colour number, or kUnset for the view's
    std::uint16_t bg = kUnset;
    std::uint16_t style = 0;
    bool tail = false;  // right half of a wide character
  };
  using TextLine = std::vector<TextCell>;

  // One screen row of text: a piece of a text line (all of it without wrap).
  struct ViewLine {
    int line;
    int start;
    int len;
  };

  void Move(int x0, int y0, int x1, int y1) { x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1; }
  void PutChar(char32_t ch);
  void ApplySgr(std::string_view params);
  std::vector<ViewLine> ViewLines() const;
  std::pair<int, int> TextPosition() const;  // (line, cell) under the cursor, a wide character's lead
  void PlaceCursor(int line, int cell);
  void EnsureCell(int line, int cell);
  static int LeadOf(const TextLine& l, int cell);
  static int CharWidthAt(const TextLine& l, int cell);
  Attribute ResolveFg(const TextCell& c) const;
  Attribute ResolveBg(const TextCell& c) const;

  std::string name_;
  int x0_, y0_, x1_, y1_;
  int cx_ = 0, cy_ = 0, ox_ = 0, oy_ = 0;
  std::vector<TextLine> lines_;

  // Writer state, kept across writes so a split sequence still works.
  enum class ParseState : std::uint8_t { Text, Esc, Csi };
  ParseState state_ = ParseState::Text;
  std::string csi_;
  std::string pendingUtf8_;
  std::uint16_t curFg_ = kUnset, curBg_ = kUnset, curStyle_ = 0;
};

// Writes one character into a grid cell, keeping wide pairs whole and never
// letting a control character through.
void PutCell(CellGrid& grid, int x, int y, char32_t ch, Attribute fg, Attribute bg);
// Writes a two-cell character at x and x + 1 (a blank when x + 1 is off grid).
void PutWide(CellGrid& grid, int x, int y, char32_t ch, Attribute fg, Attribute bg);

}  // namespace mg::term
