/*
 * A view keeps its text as lines of cells, where a wide character takes a lead cell plus a tail
 * cell. Write fills those cells, carrying unfinished UTF-8 bytes and escape-parser state from one
 * call to the next, and turns SGR sequences into per-cell colours and styles. Every edit step
 * follows the same path: TextPosition maps the on-screen cursor (cx_, cy_ plus origin ox_, oy_) to
 * a line and cell, the step changes lines_, and PlaceCursor maps the new spot back, scrolling the
 * origin to keep it in view. ViewLines splits lines into rows when wrap is set, and drawing,
 * positioning and paging all rely on it. Draw paints the rows inside the frame, then the frame and
 * title.
 */
#include "platform/term/view.h"

#include <algorithm>
#include <charconv>

#include "platform/term/text.h"
#include "shared/tools/utf8.h"

namespace mg::term {

namespace {

// Forwards every key to the stored function; an empty function makes every key do nothing.
class FuncEditor : public Editor {
 public:
  explicit FuncEditor(std::function<void(View&, std::uint16_t, char32_t, Mod)> edit) : edit_(std::move(edit)) {}
  void Edit(View& view, std::uint16_t key, char32_t ch, Mod mod) override {
    if (edit_) edit_(view, key, ch, mod);
  }

 private:
  std::function<void(View&, std::uint16_t, char32_t, Mod)> edit_;
};

class BasicEditor : public Editor {
 public:
  void Edit(View& v, std::uint16_t key, char32_t ch, Mod mod) override {
    // A character with Alt falls through to the switch, where a key of 0 matches no case and is
    // ignored.
    if (ch != 0 && mod == Mod::None) {
      v.EditWrite(ch);
      return;
    }
    switch (key) {
      case KeySpace: v.EditWrite(U' '); break;
      case KeyBackspace:
      case KeyBackspace2: v.EditDelete(true); break;
      case KeyDelete: v.EditDelete(false); break;
      case KeyEnter: v.EditNewLine(); break;
      case KeyArrowLeft: v.MoveCursor(-1, 0); break;
      case KeyArrowRight: v.MoveCursor(1, 0); break;
      case KeyArrowUp: v.MoveCursor(0, -1); break;
      case KeyArrowDown: v.MoveCursor(0, 1); break;
      case KeyPgup: v.MovePage(-1); break;
      case KeyPgdn: v.MovePage(1); break;
      default: break;
    }
  }
};

// Length of the incomplete UTF-8 sequence at the end of text (0 if none).
std::size_t IncompleteTail(std::string_view text) {
  std::size_t n = text.size();
  // Steps back over at most three continuation bytes to the lead byte. The bytes from the lead to
  // the end are held back when the lead's SequenceLength is larger than their count: a lead of
  // length 3 followed by one byte gives 2, while a complete three-byte ending gives 0.
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    auto b = static_cast<unsigned char>(text[n - back]);
    if (utf8::IsContinuation(b)) continue;  // look further back for the lead
    return utf8::SequenceLength(b) > back ? back : 0;
  }
  return 0;
}

// A tab pads the line to the next multiple of this many cells.
constexpr int kTabStop = 4;

}  // namespace

std::shared_ptr<Editor> MakeEditor(std::function<void(View&, std::uint16_t, char32_t, Mod)> edit) {
  return std::make_shared<FuncEditor>(std::move(edit));
}

std::shared_ptr<Editor> DefaultEditor() {
  // Created on the first call; every later call returns the same editor.
  static const std::shared_ptr<Editor> editor = std::make_shared<BasicEditor>();
  return editor;
}

// The corners are stored as given, with no check here.
View::View(std::string name, int x0, int y0, int x1, int y1)
    : name_(std::move(name)), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {}

// ---- text output -----------------------------------------------------------

void View::Write(std::string_view text) {
  // Bytes held back by the previous call go in front. text then points into joined, which must
  // live until the decode loop ends.
  std::string joined;
  if (!pendingUtf8_.empty()) {
    joined = pendingUtf8_ + std::string(text);
    pendingUtf8_.clear();
    text = joined;
  }
  std::size_t tail = IncompleteTail(text);
  // With tail 0 this stores an empty string, so nothing is carried over.
  pendingUtf8_ = std::string(text.substr(text.size() - tail));
  text.remove_suffix(tail);

  for (char32_t ch : Utf8Decode(text)) {
    switch (state_) {
      case ParseState::Esc:
        if (ch == U'[') {
          state_ = ParseState::Csi;
          csi_.clear();
          continue;
        }
        // The character after a lone ESC is shown as ordinary text; a second ESC starts a new
        // escape instead.
        state_ = ParseState::Text;  // a lone ESC is dropped
        if (ch == 0x1B) {
          state_ = ParseState::Esc;
          continue;
        }
        break;
      case ParseState::Csi:
        // Only 'm' has an effect; any other final byte ends the sequence silently.
        if (ch >= 0x40 && ch <= 0x7E) {  // final byte ends the sequence
          if (ch == U'm') ApplySgr(csi_);
          state_ = ParseState::Text;
        } else if (ch >= 0x20 && ch < 0x40 && csi_.size() < 64) {
          csi_.push_back(static_cast<char>(ch));
        } else if (ch < 0x20 || ch > 0x7E) {
          // The aborting character is dropped too, because of the continue below: a newline inside
          // an unfinished sequence never reaches the text.
          state_ = ParseState::Text;  // malformed: drop what we had
        }
        continue;
      case ParseState::Text:
        break;
    }
    if (ch == 0x1B) {
      state_ = ParseState::Esc;
      continue;
    }
    PutChar(ch);
  }
}

// A newline starts a new line and a carriage return is ignored. Controls become kControlStandIn,
// and zero-width characters are dropped. A wide character adds a copy of its cell marked as tail.
void View::PutChar(char32_t ch) {
  if (lines_.empty()) lines_.emplace_back();
  if (ch == U'\n') {
    lines_.emplace_back();
    return;
  }
  if (ch == U'\r') return;
  TextLine& line = lines_.back();
  TextCell cell{ch, curFg_, curBg_, curStyle_, false};
  if (ch == U'\t') {
    cell.ch = U' ';
    // A line of 6 cells gets 4 - 2 = 2 spaces; a line of 8 gets a full 4.
    int n = kTabStop - static_cast<int>(line.size()) % kTabStop;
    for (int i = 0; i < n; ++i) line.push_back(cell);
    return;
  }
  if (IsControl(ch)) cell.ch = kControlStandIn;
  int w = CellWidth(cell.ch);
  if (w == 0) return;
  line.push_back(cell);
  if (w == 2) {
    cell.tail = true;
    line.push_back(cell);
  }
}

void View::ApplySgr(std::string_view params) {
  std::vector<int> codes;
  std::size_t i = 0;
  // Running to i == size counts a trailing empty part. An empty part counts as 0, so "" gives [0],
  // a reset, and "1;" gives [1, 0], bold and then a reset.
  while (i <= params.size()) {
    std::size_t j = params.find(';', i);
    if (j == std::string_view::npos) j = params.size();
    int v = 0;
    std::string_view part = params.substr(i, j - i);
    if (!part.empty()) {
      auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
      // A single non-numeric part makes the whole sequence change nothing.
      if (ec != std::errc() || p != part.data() + part.size()) return;  // not an SGR we know
    }
    codes.push_back(v);
    i = j + 1;
  }
  for (std::size_t k = 0; k < codes.size(); ++k) {
    int c = codes[k];
    if (c == 0) {
      curFg_ = kUnset, curBg_ = kUnset, curStyle_ = 0;
    } else if (c == 1) {
      curStyle_ |= AttrBold;
    } else if (c == 4) {
      curStyle_ |= AttrUnderline;
    } else if (c == 7) {
      curStyle_ |= AttrReverse;
    } else if (c == 22) {
      curStyle_ &= static_cast<std::uint16_t>(~AttrBold);
    } else if (c == 24) {
      curStyle_ &= static_cast<std::uint16_t>(~AttrUnderline);
    } else if (c == 27) {
      curStyle_ &= static_cast<std::uint16_t>(~AttrReverse);
    } else if (c >= 30 && c <= 37) {
      // 31 gives 31 - 30 + ColorBlack = 2, which is ColorRed.
      curFg_ = static_cast<std::uint16_t>(c - 30 + ColorBlack);
    } else if (c == 39) {
      curFg_ = kUnset;
    } else if (c >= 40 && c <= 47) {
      curBg_ = static_cast<std::uint16_t>(c - 40 + ColorBlack);
    } else if (c == 49) {
      curBg_ = kUnset;
    } else if (c == 38 || c == 48) {
      // Extended colours are not shown; skip their arguments.
      if (k + 1 < codes.size()) k += codes[k + 1] == 5 ? 2 : codes[k + 1] == 2 ? 4 : 1;
    }
  }
}

// Parser state, held bytes and current colours are reset too, so half a sequence written earlier
// cannot affect new text. Cursor and origin are left as they are.
void View::Clear() {
  lines_.clear();
  state_ = ParseState::Text;
  csi_.clear();
  pendingUtf8_.clear();
  curFg_ = kUnset, curBg_ = kUnset, curStyle_ = 0;
}

// Every line, the last included, ends with '\n', and tail cells are skipped so a wide character
// appears once. A view with no lines gives "".
std::string View::Buffer() const {
  std::string out;
  for (const TextLine& l : lines_) {
    for (const TextCell& c : l)
      if (!c.tail) Utf8Append(out, c.ch);
    out.push_back('\n');
  }
  return out;
}

std::pair<std::string, Error> View::Line(int y) const {
  // y counts text lines, not wrapped rows.
  if (y < 0 || y >= static_cast<int>(lines_.size())) return {"", Error(ErrorCode::InvalidPoint)};
  std::string out;
  for (const TextCell& c : lines_[static_cast<std::size_t>(y)])
    if (!c.tail) Utf8Append(out, c.ch);
  return {out, Error()};
}

// ---- cursor and origin -----------------------------------------------------

Error View::SetCursor(int x, int y) {
  Point s = Size();
  if (x < 0 || y < 0 || x >= s.x || y >= s.y) return Error(ErrorCode::InvalidPoint);
  cx_ = x;
  cy_ = y;
  return Error();
}

Error View::SetOrigin(int x, int y) {
  // There is no upper bound; an origin past the text shows empty rows.
  if (x < 0 || y < 0) return Error(ErrorCode::InvalidPoint);
  ox_ = x;
  oy_ = y;
  return Error();
}

// Each entry is a text line, the first cell of the row and its cell count. Without wrap, and for
// an empty line, each text line is one row.
std::vector<View::ViewLine> View::ViewLines() const {
  std::vector<ViewLine> out;
  int w = Size().x;
  for (std::size_t li = 0; li < lines_.size(); ++li) {
    const TextLine& l = lines_[li];
    int n = static_cast<int>(l.size());
    int line = static_cast<int>(li);
    if (!wrap || w <= 0 || n == 0) {
      out.push_back({line, 0, n});
      continue;
    }
    int start = 0;
    while (start < n) {
      int end = std::min(n, start + w);
      // Never split a wide character over two rows.
      if (end < n && l[static_cast<std::size_t>(end)].tail && end - 1 > start) --end;
      out.push_back({line, start, end - start});
      start = end;
    }
  }
  return out;
}

// Rows past the last one map to lines past the end of lines_, and the cell can lie past a line's
// end. Edits create those lines and cells when needed through EnsureCell.
std::pair<int, int> View::TextPosition() const {
  auto vls = ViewLines();
  int vy = cy_ + oy_;
  int shift = wrap ? 0 : ox_;
  if (vy < static_cast<int>(vls.size())) {
    const ViewLine& vl = vls[static_cast<std::size_t>(vy)];
    // A cursor on the right half of a wide character (a click there) stands
    // on the character itself, so every edit takes the character whole.
    return {vl.line, LeadOf(lines_[static_cast<std::size_t>(vl.line)], vl.start + cx_ + shift)};
  }
  return {static_cast<int>(lines_.size()) + (vy - static_cast<int>(vls.size())), cx_ + shift};
}

// This is the inverse of TextPosition; it moves the origin just enough to bring the cursor into
// view.
void View::PlaceCursor(int line, int cell) {
  Point s = Size();
  if (s.x <= 0 || s.y <= 0) return;
  int vx = 0;
  int vy = 0;
  if (!wrap) {
    vx = cell - ox_;
    vy = line - oy_;
    // With a width of 10, ox_ = 0 and cell 12, this sets ox_ = 3 and vx = 9.
    if (vx >= s.x) ox_ = cell - s.x + 1, vx = s.x - 1;
    if (vx < 0) ox_ = cell, vx = 0;
  } else {
    auto vls = ViewLines();
    int k = -1;
    for (std::size_t i = 0; i < vls.size(); ++i) {
      const ViewLine& vl = vls[i];
      if (vl.line != line) continue;
      bool last = i + 1 == vls.size() || vls[i + 1].line != line;
      // A cell past the line's end is counted on the line's last row.
      if ((cell >= vl.start && cell < vl.start + vl.len) || last) {
        k = static_cast<int>(i);
        vx = cell - vl.start;
        break;
      }
    }
    // Lines past the text count as rows after the last row.
    if (k < 0) k = static_cast<int>(vls.size()) + (line - static_cast<int>(lines_.size())), vx = cell;
    while (vx >= s.x) ++k, vx -= s.x;
    vy = k - oy_;
  }
  if (vy >= s.y) oy_ += vy - s.y + 1, vy = s.y - 1;
  if (vy < 0) oy_ += vy, vy = 0;
  cx_ = vx;
  cy_ = vy;
}

// ---- edit steps --------------------------------------------------------------

int View::LeadOf(const TextLine& l, int cell) {
  // A tail cell maps to its lead; cell 0 and cells past the end stay as they are.
  if (cell > 0 && cell < static_cast<int>(l.size()) && l[static_cast<std::size_t>(cell)].tail) return cell - 1;
  return cell;
}

int View::CharWidthAt(const TextLine& l, int cell) {
  std::size_t next = static_cast<std::size_t>(cell) + 1;
  // Expects a lead cell: its width is 2 only when a tail follows it.
  return next < l.size() && l[next].tail ? 2 : 1;
}

// Pads so that `cell` is a valid insertion point, creating missing lines first.
void View::EnsureCell(int line, int cell) {
  while (static_cast<int>(lines_.size()) <= line) lines_.emplace_back();
  TextLine& l = lines_[static_cast<std::size_t>(line)];
  while (static_cast<int>(l.size()) < cell) l.push_back(TextCell{});
}

// Inserts rather than overwrites. The new cell is kUnset, so it takes the view's colours when
// drawn.
void View::EditWrite(char32_t ch) {
  if (IsControl(ch)) return;
  int w = CellWidth(ch);
  if (w == 0) return;
  auto [line, cell] = TextPosition();
  EnsureCell(line, cell);
  TextLine& l = lines_[static_cast<std::size_t>(line)];
  cell = LeadOf(l, cell);
  TextCell c{ch, kUnset, kUnset, 0, false};
  auto at = l.begin() + cell;
  // insert returns the new position, since inserting can invalidate `at`; the tail goes right
  // after it.
  at = l.insert(at, c);
  if (w == 2) {
    c.tail = true;
    l.insert(at + 1, c);
  }
  PlaceCursor(line, cell + w);
}

// Backward: a cursor past the line's end only moves left, at cell 0 the line joins the previous
// one, and otherwise the whole character before the cursor goes. With [a, W, tail] and cell 3,
// lead = 1, cells 1..3 are erased, and the cursor ends at 1.
void View::EditDelete(bool back) {
  auto [line, cell] = TextPosition();
  int nlines = static_cast<int>(lines_.size());
  if (line >= nlines) {
    if (back && cell > 0) PlaceCursor(line, cell - 1);
    return;
  }
  TextLine& l = lines_[static_cast<std::size_t>(line)];
  int len = static_cast<int>(l.size());
  if (back) {
    if (cell > len) {
      PlaceCursor(line, cell - 1);
    } else if (cell == 0) {
      if (line == 0) return;
      TextLine& prev = lines_[static_cast<std::size_t>(line - 1)];
      int prevLen = static_cast<int>(prev.size());
      prev.insert(prev.end(), l.begin(), l.end());
      lines_.erase(lines_.begin() + line);
      PlaceCursor(line - 1, prevLen);
    } else {
      int lead = LeadOf(l, cell - 1);
      l.erase(l.begin() + lead, l.begin() + cell);
      PlaceCursor(line, lead);
    }
    return;
  }
  // Forward: the character at the cursor goes whole. At or past the line's end the next line is
  // joined on and the cursor stays put.
  if (cell < len) {
    int lead = LeadOf(l, cell);
    l.erase(l.begin() + lead, l.begin() + lead + CharWidthAt(l, lead));
    PlaceCursor(line, lead);
  } else if (line + 1 < nlines) {
    // The next line's cells are taken out before the erase destroys that line.
    TextLine next = std::move(lines_[static_cast<std::size_t>(line + 1)]);
    lines_.erase(lines_.begin() + line + 1);
    TextLine& cur = lines_[static_cast<std::size_t>(line)];
    cur.insert(cur.end(), next.begin(), next.end());
  }
}

void View::EditNewLine() {
  auto [line, cell] = TextPosition();
  EnsureCell(line, 0);
  TextLine& l = lines_[static_cast<std::size_t>(line)];
  // A cursor past the line's end splits at the end, leaving an empty new line.
  cell = std::min(LeadOf(l, cell), static_cast<int>(l.size()));
  TextLine rest(l.begin() + cell, l.end());
  l.erase(l.begin() + cell, l.end());
  lines_.insert(lines_.begin() + line + 1, std::move(rest));
  PlaceCursor(line + 1, 0);
}

void View::MoveCursor(int dx, int dy) {
  auto [line, cell] = TextPosition();
  int nlines = static_cast<int>(lines_.size());
  // Vertical moves are clamped to existing lines, and the column is kept.
  if (dy != 0) line = std::clamp(line + dy, 0, std::max(nlines - 1, 0));
  const TextLine* l = line < nlines ? &lines_[static_cast<std::size_t>(line)] : nullptr;
  int len = l ? static_cast<int>(l->size()) : 0;
  for (; dx > 0; --dx) {
    if (cell >= len) break;
    // Rightward steps move by whole characters and stop at the line's end.
    cell = LeadOf(*l, cell) + CharWidthAt(*l, LeadOf(*l, cell));
  }
  for (; dx < 0; ++dx) {
    if (cell <= 0) break;
    // Past the line's end a step is one cell; inside the line it lands on the lead of the
    // character before.
    cell = cell > len ? cell - 1 : LeadOf(*l, cell - 1);
  }
  // After a vertical move the column may lie on a tail, so it snaps to its lead.
  if (l && cell < len) cell = LeadOf(*l, cell);
  PlaceCursor(line, cell);
}

void View::MovePage(int pages) { MoveRows(pages * Size().y); }

// Shifts the origin by n, clamped so the last page stays full, and keeps the cursor on the target
// row. With 10 rows, 25 view lines, oy_ = 0, cy_ = 3 and n = 10, this gives oy_ = 10 and cy_ = 3;
// a second call gives row 23, oy_ = 15, cy_ = 8.
void View::MoveRows(int n) {
  const int rows = Size().y;
  if (rows <= 0) return;
  const int count = static_cast<int>(ViewLines().size());
  const int row = std::clamp(oy_ + cy_ + n, 0, std::max(count - 1, 0));
  oy_ = std::clamp(oy_ + n, 0, std::max(count - rows, 0));
  cy_ = std::clamp(row - oy_, 0, rows - 1);
}

// ---- drawing -------------------------------------------------------------------

Attribute View::ResolveFg(const TextCell& c) const {
  // Style bits travel on the foreground attribute only.
  Attribute base = c.fg == kUnset ? fgColor : c.fg;
  return static_cast<Attribute>(base | c.style);
}

Attribute View::ResolveBg(const TextCell& c) const { return c.bg == kUnset ? bgColor : c.bg; }

// Writes one single-width cell and ignores cells outside the grid. It blanks the other half of any
// wide character it cuts, so no half is left behind.
void PutCell(CellGrid& grid, int x, int y, char32_t ch, Attribute fg, Attribute bg) {
  if (!grid.Contains(x, y)) return;
  if (IsControl(ch)) ch = kControlStandIn;
  if (CellWidth(ch) != 1) ch = U' ';  // wide characters go through PutWide
  Cell& cell = grid.at(x, y);
  // Overwriting half of a wide character blanks its other half.
  if (cell.wideTail && grid.Contains(x - 1, y)) grid.at(x - 1, y).ch = U' ';
  if (!cell.wideTail && grid.Contains(x + 1, y) && grid.at(x + 1, y).wideTail) {
    Cell& t = grid.at(x + 1, y);
    t.wideTail = false;
    t.ch = U' ';
  }
  cell = Cell{ch, fg, bg, false};
}

void PutWide(CellGrid& grid, int x, int y, char32_t ch, Attribute fg, Attribute bg) {
  // When there is no room for both halves, one blank is written instead.
  if (!grid.Contains(x, y) || !grid.Contains(x + 1, y)) {
    PutCell(grid, x, y, U' ', fg, bg);
    return;
  }
  // Each half is cleared through PutCell first, so wide characters next to either half are cut
  // cleanly.
  PutCell(grid, x, y, U' ', fg, bg);
  PutCell(grid, x + 1, y, U' ', fg, bg);
  grid.at(x, y).ch = ch;
  grid.at(x + 1, y).wideTail = true;
}

void View::Draw(CellGrid& grid, Attribute frameFg, Attribute frameBg, bool asciiFrame) {
  Point s = Size();
  auto vls = ViewLines();
  // Following the end also brings a text shorter than the view back to its
  // first line, wherever an earlier, longer text had scrolled it.
  if (autoscroll) oy_ = std::max(static_cast<int>(vls.size()) - s.y, 0);

  for (int r = 0; r < s.y; ++r) {
    int y = y0_ + 1 + r;
    // The highlighted row uses the selection colours for its text as well as its blank.
    bool hl = highlight && r == cy_;
    Attribute rowFg = hl ? selFgColor : fgColor;
    Attribute rowBg = hl ? selBgColor : bgColor;
    for (int c = 0; c < s.x; ++c) PutCell(grid, x0_ + 1 + c, y, U' ', rowFg, rowBg);
    int vi = r + oy_;
    if (vi >= static_cast<int>(vls.size())) continue;
    const ViewLine& vl = vls[static_cast<std::size_t>(vi)];
    const TextLine& l = lines_[static_cast<std::size_t>(vl.line)];
    int first = vl.start + (wrap ? 0 : ox_);
    int end = vl.start + vl.len;
    for (int c = 0; c < s.x; ++c) {
      int i = first + c;
      if (i >= end) break;
      const TextCell& tc = l[static_cast<std::size_t>(i)];
      // A first cell that lands on a tail, after horizontal scrolling, stays blank.
      if (tc.tail) continue;  // drawn with its lead, or its lead is scrolled off
      Attribute fg = hl ? rowFg : ResolveFg(tc);
      Attribute bg = hl ? rowBg : ResolveBg(tc);
      bool wide = i + 1 < end && l[static_cast<std::size_t>(i + 1)].tail;
      int x = x0_ + 1 + c;
      // Each character, wide or not, becomes one mask cell; a wide character's tail cell stays
      // blank.
      if (mask != 0) {
        PutCell(grid, x, y, mask, fg, bg);
        continue;
      }
      if (!wide) {
        PutCell(grid, x, y, tc.ch, fg, bg);
      } else if (c + 1 < s.x) {
        PutWide(grid, x, y, tc.ch, fg, bg);
      } else {
        PutCell(grid, x, y, U' ', fg, bg);  // no room for both halves
      }
    }
  }

  // The frame is drawn after the text, and the corners last over the ends of the lines.
  if (!frame) return;
  char32_t h = asciiFrame ? U'-' : U'─', v = asciiFrame ? U'|' : U'│';
  for (int x = x0_ + 1; x < x1_; ++x) {
    PutCell(grid, x, y0_, h, frameFg, frameBg);
    PutCell(grid, x, y1_, h, frameFg, frameBg);
  }
  for (int y = y0_ + 1; y < y1_; ++y) {
    PutCell(grid, x0_, y, v, frameFg, frameBg);
    PutCell(grid, x1_, y, v, frameFg, frameBg);
  }
  PutCell(grid, x0_, y0_, asciiFrame ? U'+' : U'┌', frameFg, frameBg);
  PutCell(grid, x1_, y0_, asciiFrame ? U'+' : U'┐', frameFg, frameBg);
  PutCell(grid, x0_, y1_, asciiFrame ? U'+' : U'└', frameFg, frameBg);
  PutCell(grid, x1_, y1_, asciiFrame ? U'+' : U'┘', frameFg, frameBg);

  int x = x0_ + 2;
  for (char32_t ch : Utf8Decode(title)) {
    int w = CellWidth(ch);
    if (IsControl(ch)) ch = kControlStandIn;
    if (w == 0) continue;
    // The title starts two cells in and stops before x1_ - 1: with x0_ = 0 and x1_ = 10 it fills
    // at most cells 2..8.
    if (x + w > x1_ - 1) break;  // keep the right corner
    if (w == 2) {
      PutWide(grid, x, y0_, ch, frameFg, frameBg);
    } else {
      PutCell(grid, x, y0_, ch, frameFg, frameBg);
    }
    x += w;
  }
}

}  // namespace mg::term
