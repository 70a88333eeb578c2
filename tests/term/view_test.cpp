// Views on the in-memory terminal: geometry, stacking, colours from
// select-graphic-rendition sequences, text safety, read-back, cursor and
// origin, and the default line editor.
#include <gtest/gtest.h>

#include "platform/term/text.h"
#include "term_fixture.h"

namespace mg::term {
namespace {

using testing::MemoryTerm;

TEST(ViewGeometry, FrameOnEdgesContentStrictlyInside) {
  MemoryTerm t(20, 6);
  View* v = t.Make("box", 2, 1, 8, 4);
  ASSERT_NE(v, nullptr);
  v->title = "T";
  v->Write("abcdefgh\nxy");
  EXPECT_EQ(v->Size(), (Point{5, 2}));
  EXPECT_EQ(t.Row(0), std::string(20, ' '));
  EXPECT_EQ(t.Row(1), "  +-T---+           ");
  EXPECT_EQ(t.Row(2), "  |abcde|           ");
  EXPECT_EQ(t.Row(3), "  |xy   |           ");
  EXPECT_EQ(t.Row(4), "  +-----+           ");
}

TEST(ViewGeometry, FramelessViewKeepsContentInsideEdges) {
  // One content row at Y + 1, columns X + 1 .. W - 1; the edges stay untouched.
  MemoryTerm t(12, 4);
  View* under = t.Make("under", 0, 0, 11, 3);
  under->Write("##########\n##########");
  View* btn = t.Make("btn", 1, 0, 6, 2);
  btn->frame = false;
  btn->bgColor = ColorBlue;
  btn->Write(" OK ");
  EXPECT_EQ(t.Row(1), "|# OK #####|");
  EXPECT_EQ(t.At(1, 1).bg, ColorDefault);  // left edge: what lies below
  EXPECT_EQ(t.At(2, 1).bg, ColorBlue);
  EXPECT_EQ(t.At(5, 1).bg, ColorBlue);
  EXPECT_EQ(t.At(6, 1).bg, ColorDefault);  // right edge
}

TEST(ViewGeometry, CreateMoveAndRefuse) {
  MemoryTerm t(20, 6);
  auto [v, err] = t.gui->SetView("a", 0, -1, 10, 1);  // negative edges are allowed
  ASSERT_TRUE(err.Is(ErrorCode::NewView));
  EXPECT_TRUE(v->frame);
  EXPECT_NE(v->editor, nullptr);
  v->Write("top");
  EXPECT_EQ(t.Row(0).substr(0, 5), "|top ");

  auto [same, again] = t.gui->SetView("a", 1, 2, 9, 5);
  EXPECT_FALSE(again);
  EXPECT_EQ(same, v);
  EXPECT_EQ((Point{v->X0(), v->Y0()}), (Point{1, 2}));
  EXPECT_EQ((Point{v->X1(), v->Y1()}), (Point{9, 5}));

  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    ErrorCode want;
  };
  for (const Case& c : {Case{"w0", 3, 0, 3, 5, ErrorCode::InvalidDimensions},
                        Case{"wneg", 4, 0, 3, 5, ErrorCode::InvalidDimensions},
                        Case{"h0", 0, 2, 5, 2, ErrorCode::InvalidDimensions},
                        Case{"", 0, 0, 5, 5, ErrorCode::InvalidName}}) {
    auto [none, refused] = t.gui->SetView(c.name, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(none, nullptr) << c.name;
    EXPECT_TRUE(refused.Is(c.want)) << c.name << ": " << refused.Message();
    EXPECT_TRUE(t.gui->GetView(c.name).second.Is(ErrorCode::UnknownView)) << c.name;
  }
  // Moving an existing view to a refused rectangle fails and leaves it alone.
  EXPECT_TRUE(t.gui->SetView("a", 5, 0, 5, 3).second.Is(ErrorCode::InvalidDimensions));
  EXPECT_EQ(v->X0(), 1);
}

TEST(ViewStacking, CreationOrderDeleteAndRecreate) {
  MemoryTerm t(12, 4);
  t.Make("low", 0, 0, 6, 2)->Write("lllll");
  t.Make("high", 3, 0, 9, 2)->Write("hhhhh");
  EXPECT_EQ(t.Row(1), "|ll|hhhhh|  ");
  // Moving the lower view keeps it below.
  t.gui->SetView("low", 1, 0, 7, 2);
  EXPECT_EQ(t.Row(1), " |l|hhhhh|  ");

  EXPECT_TRUE(t.gui->DeleteView("nope").Is(ErrorCode::UnknownView));
  EXPECT_FALSE(t.gui->DeleteView("low"));
  EXPECT_TRUE(t.gui->DeleteView("low").Is(ErrorCode::UnknownView));
  t.Make("low", 1, 0, 7, 2)->Write("LLLLL");  // a new view goes on top
  EXPECT_EQ(t.Row(1), " |LLLLL|h|  ");
  ASSERT_EQ(t.gui->Views().size(), 2u);
  EXPECT_EQ(t.gui->Views()[1]->Name(), "low");
}

TEST(ViewStacking, DeletingTheCurrentViewLeavesNoneCurrent) {
  MemoryTerm t;
  t.Make("a", 0, 0, 5, 5);
  EXPECT_TRUE(t.gui->SetCurrentView("zz").second.Is(ErrorCode::UnknownView));
  auto [a, err] = t.gui->SetCurrentView("a");
  ASSERT_FALSE(err);
  EXPECT_EQ(t.gui->CurrentView(), a);
  t.gui->DeleteView("a");
  EXPECT_EQ(t.gui->CurrentView(), nullptr);
}

TEST(ViewText, SgrColoursPerCell) {
  MemoryTerm t(20, 3);
  View* v = t.Make("v", 0, 0, 19, 2);
  v->fgColor = ColorYellow;
  v->bgColor = ColorBlack;
  v->Write("a\x1b[31mb\x1b[1;44mc\x1b[0md\x1b[32;7me\x1b[mf\x1b[4mg\x1b[22;24;39;49mh\x1b[33;45mi\x1b[39mj");
  struct Want {
    char32_t ch;
    Attribute fg, bg;
  };
  const Want want[] = {
      {U'a', ColorYellow, ColorBlack},
      {U'b', ColorRed, ColorBlack},
      {U'c', ColorRed | AttrBold, ColorBlue},
      {U'd', ColorYellow, ColorBlack},
      {U'e', ColorGreen | AttrReverse, ColorBlack},
      {U'f', ColorYellow, ColorBlack},
      {U'g', ColorYellow | AttrUnderline, ColorBlack},
      {U'h', ColorYellow, ColorBlack},
      {U'i', ColorYellow, ColorMagenta},
      {U'j', ColorYellow, ColorMagenta},
  };
  t.gui->Flush();
  for (int i = 0; i < 10; ++i) {
    const Cell& c = t.At(1 + i, 1);
    EXPECT_EQ(c.ch, want[i].ch) << i;
    EXPECT_EQ(c.fg, want[i].fg) << "fg of " << static_cast<char>(want[i].ch);
    EXPECT_EQ(c.bg, want[i].bg) << "bg of " << static_cast<char>(want[i].ch);
  }
  // Uncoloured text follows the view's colours at draw time.
  v->fgColor = ColorCyan;
  t.gui->Flush();
  EXPECT_EQ(t.At(1, 1).fg, ColorCyan);
  EXPECT_EQ(t.At(2, 1).fg, ColorRed);
}

TEST(ViewText, EscapesAndControlsNeverReachTheScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::string shown;   // first content row
    std::string buffer;  // read back
  };
  const Case cases[] = {
      {"sgr split over writes", {"a\x1b[3", "1mb"}, "ab", "ab\n"},
      {"other csi dropped", {"a\x1b[2Jb\x1b[10;5Hc"}, "abc", "abc\n"},
      {"lone esc dropped", {"a\x1b" "7b"}, "a7b", "a7b\n"},
      {"osc title attempt", {"\x1b]0;pwn\x07x"}, "]0;pwn?x", "]0;pwn?x\n"},
      {"c0 and c1 controls", {"a\x07" "b\x7f" "c\xc2\x9b" "d\x08"}, "a?b?c?d?", "a?b?c?d?\n"},
      {"cr dropped, lf breaks", {"ab\r\ncd"}, "ab", "ab\ncd\n"},
      {"tab to next stop of 4", {"a\tb\t\tc"}, "a   b       c", "a   b       c\n"},
      {"malformed utf-8", {"a\xff" "b"}, "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b\n"},
      {"utf-8 split over writes", {"x\xe4\xb8", "\xad"}, "x中", "x中\n"},
      {"empty", {}, "", ""},
  };
  for (const Case& c : cases) {
    MemoryTerm t(30, 3);
    View* v = t.Make("v", 0, 0, 29, 2);
    v->frame = false;
    for (const std::string& w : c.writes) v->Write(w);
    std::string row = t.Row(1);
    EXPECT_EQ(row.substr(1, c.shown.size()), c.shown) << c.name;
    EXPECT_EQ(v->Buffer(), c.buffer) << c.name;
    for (int x = 0; x < 30; ++x) EXPECT_FALSE(IsControl(t.At(x, 1).ch)) << c.name << " at " << x;
  }
}

TEST(ViewText, ClearEmptiesTextButKeepsCursorAndOrigin) {
  MemoryTerm t;
  View* v = t.Make("v", 0, 0, 10, 5);
  v->Write("\x1b[31mone\ntwo\nthree");
  ASSERT_FALSE(v->SetCursor(2, 1));
  ASSERT_FALSE(v->SetOrigin(1, 1));
  v->Clear();
  EXPECT_EQ(v->Buffer(), "");
  EXPECT_EQ(v->LineCount(), 0);
  EXPECT_EQ(v->Cursor(), (Point{2, 1}));
  EXPECT_EQ(v->Origin(), (Point{1, 1}));
  v->SetOrigin(0, 0);
  v->Write("x");  // the colour state was reset too
  t.gui->Flush();
  EXPECT_EQ(t.At(1, 1).fg, ColorDefault);
}

TEST(ViewText, LineReadBack) {
  MemoryTerm t;
  View* v = t.Make("v", 0, 0, 10, 5);
  v->Write("Alpha\n\x1b[32mBeta\x1b[0m\n");
  EXPECT_EQ(v->Buffer(), "Alpha\nBeta\n\n");
  EXPECT_EQ(v->Line(1).first, "Beta");
  EXPECT_EQ(v->Line(2).first, "");
  EXPECT_FALSE(v->Line(2).second);
  EXPECT_TRUE(v->Line(3).second.Is(ErrorCode::InvalidPoint));
  EXPECT_TRUE(v->Line(-1).second.Is(ErrorCode::InvalidPoint));
}

TEST(ViewText, WideCharactersTakeTwoCells) {
  MemoryTerm t(12, 3);
  View* v = t.Make("v", 0, 0, 6, 2);
  v->frame = false;
  v->Write("中a文b");  // inner width 5: 中 a 文 fit, b does not
  t.gui->Flush();
  EXPECT_EQ(t.At(1, 1).ch, U'中');
  EXPECT_TRUE(t.At(2, 1).wideTail);
  EXPECT_EQ(t.At(3, 1).ch, U'a');
  EXPECT_EQ(t.At(4, 1).ch, U'文');
  EXPECT_TRUE(t.At(5, 1).wideTail);
  EXPECT_EQ(t.At(6, 1).ch, U' ');
  EXPECT_EQ(t.Row(1), " 中a文      ");

  // A wide character whose right half would leave the inner area is blank.
  v->Clear();
  v->Write("abcd中");
  t.gui->Flush();
  EXPECT_EQ(t.At(5, 1).ch, U' ');
  EXPECT_FALSE(t.At(6, 1).wideTail);

  // A view drawn over half of a wide character blanks the other half.
  v->Clear();
  v->Write("中");
  View* top = t.Make("top", 1, 0, 3, 2);
  top->frame = false;
  top->Write("x");
  t.gui->Flush();
  EXPECT_EQ(t.At(1, 1).ch, U' ');
  EXPECT_EQ(t.At(2, 1).ch, U'x');
  EXPECT_FALSE(t.At(2, 1).wideTail);
}

TEST(ViewDraw, HighlightMaskWrapAndOrigin) {
  MemoryTerm t(12, 6);
  View* v = t.Make("v", 0, 0, 6, 4);
  v->selFgColor = ColorBlack;
  v->selBgColor = ColorGreen;
  v->highlight = true;
  v->Write("one\n\x1b[31mtwo\x1b[0m\nthree");
  ASSERT_FALSE(v->SetCursor(0, 1));
  t.gui->Flush();
  // The whole cursor row takes the selected-line colours, text colours too.
  for (int x = 1; x <= 5; ++x) {
    EXPECT_EQ(t.At(x, 2).fg, ColorBlack) << x;
    EXPECT_EQ(t.At(x, 2).bg, ColorGreen) << x;
  }
  EXPECT_EQ(t.At(1, 1).bg, ColorDefault);

  v->highlight = false;
  v->mask = U'*';
  EXPECT_EQ(t.Row(1), "|***  |     ");
  EXPECT_EQ(t.Row(3), "|*****|     ");
  EXPECT_EQ(v->Buffer(), "one\ntwo\nthree\n");  // the real text

  v->mask = 0;
  ASSERT_FALSE(v->SetOrigin(1, 1));
  EXPECT_EQ(t.Row(1), "|wo   |     ");
  EXPECT_EQ(t.Row(2), "|hree |     ");

  View* w = t.Make("w", 6, 0, 10, 5);
  w->wrap = true;
  w->Write("abcdefg\nh");
  EXPECT_EQ(t.Row(1).substr(6, 5), "|abc|");
  EXPECT_EQ(t.Row(2).substr(6, 5), "|def|");
  EXPECT_EQ(t.Row(3).substr(6, 5), "|g  |");
  EXPECT_EQ(t.Row(4).substr(6, 5), "|h  |");
}

TEST(ViewDraw, AutoscrollKeepsTheLastLinesInSight) {
  MemoryTerm t(10, 5);
  View* v = t.Make("v", 0, 0, 6, 3);  // two rows
  v->autoscroll = true;
  v->Write("1\n2\n3\n4");
  EXPECT_EQ(t.Row(1), "|3    |   ");
  EXPECT_EQ(t.Row(2), "|4    |   ");
  EXPECT_EQ(v->Origin(), (Point{0, 2}));

  // A shorter text written after it is shown from its first line, not left
  // above the view's top; with autoscroll off the origin stays where it is.
  v->Clear();
  v->Write("a");
  EXPECT_EQ(t.Row(1), "|a    |   ");
  EXPECT_EQ(v->Origin(), (Point{0, 0}));
  v->autoscroll = false;
  v->SetOrigin(0, 3);
  EXPECT_EQ(t.Row(1), "|     |   ");
  EXPECT_EQ(v->Origin(), (Point{0, 3}));
}

TEST(ViewDraw, FocusedFrameAndTitleUseTheSelectedColours) {
  MemoryTerm t(12, 4);
  t.gui->highlight = true;
  t.gui->fgColor = ColorWhite;
  t.gui->selFgColor = ColorGreen;
  t.Make("a", 0, 0, 5, 2)->title = "A";
  t.Make("b", 6, 0, 11, 2);
  t.gui->SetCurrentView("b");
  t.gui->Flush();
  EXPECT_EQ(t.At(2, 0).ch, U'A');
  EXPECT_EQ(t.At(2, 0).fg, ColorWhite);
  EXPECT_EQ(t.At(0, 1).fg, ColorWhite);
  EXPECT_EQ(t.At(6, 1).fg, ColorGreen);
  EXPECT_EQ(t.At(11, 2).fg, ColorGreen);
  // New views take the toolkit colours of the moment as their own.
  View* c = t.Make("c", 0, 2, 3, 3);
  EXPECT_EQ(c->fgColor, ColorWhite);
  EXPECT_EQ(c->selFgColor, ColorGreen);
}

TEST(ViewCursor, BoundsOfCursorAndOrigin) {
  MemoryTerm t;
  View* v = t.Make("v", 0, 0, 6, 4);  // inner 5 x 3
  struct Case {
    int x, y;
    bool ok;
  };
  for (const Case& c : {Case{0, 0, true}, Case{4, 2, true}, Case{5, 0, false}, Case{0, 3, false},
                        Case{-1, 0, false}, Case{0, -1, false}}) {
    Error err = v->SetCursor(c.x, c.y);
    EXPECT_EQ(!err, c.ok) << c.x << "," << c.y;
    if (err) {
      EXPECT_TRUE(err.Is(ErrorCode::InvalidPoint));
    }
  }
  EXPECT_EQ(v->Cursor(), (Point{4, 2}));  // refused moves leave it
  EXPECT_FALSE(v->SetOrigin(0, 40));
  EXPECT_TRUE(v->SetOrigin(-1, 0).Is(ErrorCode::InvalidPoint));
  EXPECT_TRUE(v->SetOrigin(0, -1).Is(ErrorCode::InvalidPoint));
  EXPECT_EQ(v->Origin(), (Point{0, 40}));
}

TEST(ViewCursor, TerminalCursorFollowsTheCurrentView) {
  MemoryTerm t;
  View* v = t.Make("v", 2, 1, 8, 4);
  v->SetCursor(3, 1);
  t.gui->SetCurrentView("v");
  t.gui->Flush();
  EXPECT_FALSE(t.term->ShownCursor());  // the cursor flag is off
  t.gui->cursor = true;
  t.gui->Flush();
  ASSERT_TRUE(t.term->ShownCursor());
  EXPECT_EQ(*t.term->ShownCursor(), (Point{6, 3}));
}

TEST(ViewEditor, DefaultEditorSteps) {
  struct Step {
    std::uint16_t key;
    char32_t ch;
  };
  auto ch = [](char32_t c) { return Step{0, c}; };
  auto key = [](std::uint16_t k) { return Step{k, 0}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string buffer;
    Point cursor;
  };
  const Case cases[] = {
      {"insert between", {ch('a'), ch('b'), key(KeyArrowLeft), ch('c')}, "acb\n", {2, 0}},
      {"backspace at start of empty", {key(KeyBackspace2)}, "", {0, 0}},
      {"backspace and ctrl-h", {ch('a'), ch('b'), ch('c'), key(KeyBackspace), key(KeyBackspace2)}, "a\n", {1, 0}},
      {"space and delete", {ch('a'), key(KeySpace), ch('b'), key(KeyArrowLeft), key(KeyArrowLeft), key(KeyDelete)},
       "ab\n", {1, 0}},
      {"right stops at end", {ch('a'), key(KeyArrowRight), key(KeyArrowRight), ch('b')}, "ab\n", {2, 0}},
      {"left stops at start", {key(KeyArrowLeft), ch('x')}, "x\n", {1, 0}},
      {"enter breaks line", {ch('a'), ch('b'), key(KeyArrowLeft), key(KeyEnter)}, "a\nb\n", {0, 1}},
      {"backspace joins lines", {ch('a'), key(KeyEnter), ch('b'), key(KeyArrowLeft), key(KeyBackspace2)}, "ab\n",
       {1, 0}},
      {"wide char moves two cells", {ch(U'中'), ch('a'), key(KeyArrowLeft), key(KeyArrowLeft), ch('x')}, "x中a\n",
       {1, 0}},
      {"typing scrolls past the width", {ch('1'), ch('2'), ch('3'), ch('4'), ch('5'), ch('6')}, "123456\n", {4, 0}},
  };
  for (const Case& c : cases) {
    MemoryTerm t;
    View* v = t.Make("v", 0, 0, 6, 3);  // inner 5 x 2
    for (const Step& s : c.steps) v->editor->Edit(*v, s.key, s.ch, Mod::None);
    EXPECT_EQ(v->Buffer(), c.buffer) << c.name;
    EXPECT_EQ(v->Cursor(), c.cursor) << c.name;
  }
  MemoryTerm t;
  View* v = t.Make("v", 0, 0, 6, 2);
  for (char c : std::string("123456")) v->EditWrite(static_cast<char32_t>(c));
  EXPECT_EQ(v->Origin(), (Point{2, 0}));
  EXPECT_EQ(t.Row(1).substr(0, 7), "|3456 |");
}

// Up and Down in a text longer than the view move the cursor a line and
// scroll at the view's edges; Page Up and Page Down move the rows shown and
// the cursor by a page, stopping at the text's first and last rows.
TEST(ViewEditor, ArrowsAndPageKeysScrollThroughALongText) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    Point origin, cursor;
    std::string top;  // the first row shown
  };
  const Case cases[] = {
      {"down within the view", {KeyArrowDown, KeyArrowDown}, {0, 0}, {0, 2}, "|00   |"},
      {"down past the bottom edge", std::vector<std::uint16_t>(5, KeyArrowDown), {0, 3}, {0, 2}, "|03   |"},
      {"up past the top edge", {KeyPgdn, KeyArrowUp}, {0, 2}, {0, 0}, "|02   |"},
      {"page down", {KeyPgdn}, {0, 3}, {0, 0}, "|03   |"},
      {"page down keeps the cursor row", {KeyArrowDown, KeyPgdn}, {0, 3}, {0, 1}, "|03   |"},
      {"page down stops at the end", {KeyPgdn, KeyPgdn, KeyPgdn, KeyPgdn}, {0, 8}, {0, 2}, "|08   |"},
      {"page up from the end", {KeyPgdn, KeyPgdn, KeyPgdn, KeyPgdn, KeyPgup}, {0, 5}, {0, 2}, "|05   |"},
      {"page up stops at the start", {KeyPgdn, KeyArrowDown, KeyPgup, KeyPgup}, {0, 0}, {0, 0}, "|00   |"},
  };
  for (const Case& c : cases) {
    MemoryTerm t(10, 6);
    View* v = t.Make("v", 0, 0, 6, 4);  // inner 5 x 3
    v->Write("00\n01\n02\n03\n04\n05\n06\n07\n08\n09\n10");  // 11 lines
    for (std::uint16_t k : c.keys) v->editor->Edit(*v, k, 0, Mod::None);
    EXPECT_EQ(v->Origin(), c.origin) << c.name;
    EXPECT_EQ(v->Cursor(), c.cursor) << c.name;
    EXPECT_EQ(t.Row(1).substr(0, 7), c.top) << c.name;
  }

  // Pages count the rows shown: with wrap, a long line takes two of them.
  MemoryTerm t(10, 6);
  View* v = t.Make("v", 0, 0, 6, 4);
  v->wrap = true;
  v->Write("aaaaabbbbb\nc\nd\ne\nf");  // rows: aaaaa bbbbb c d e f
  v->editor->Edit(*v, KeyPgdn, 0, Mod::None);
  EXPECT_EQ(v->Origin(), (Point{0, 3}));
  EXPECT_EQ(t.Row(1).substr(0, 7), "|d    |");
}

TEST(ViewEditor, AWideCharacterIsEditedWhole) {
  // A click on the right half of 中 puts the cursor there; every edit step
  // reads that as the character's own position, never as half of it.
  struct Case {
    const char* name;
    Event key;
    std::string buffer;
    std::string row;
    Point cursor;
  };
  const Case cases[] = {
      {"backspace", Event::Code(KeyBackspace2), "中b\n", "|中b    | ", {0, 0}},
      {"delete", Event::Code(KeyDelete), "ab\n", "|ab     | ", {1, 0}},
      {"insert", Event::Char('x'), "ax中b\n", "|ax中b  | ", {2, 0}},
      {"right", Event::Code(KeyArrowRight), "a中b\n", "|a中b   | ", {3, 0}},
  };
  for (const Case& c : cases) {
    MemoryTerm t(10, 3);
    View* v = t.Make("v", 0, 0, 8, 2);  // inner 7 x 1
    v->editable = true;
    t.gui->SetCurrentView("v");
    v->Write("a中b");
    ASSERT_FALSE(t.gui->HandleEvent(Event::Click(3, 1)));  // 中 is in cells 2 and 3
    ASSERT_EQ(v->Cursor(), (Point{2, 0})) << c.name;
    ASSERT_FALSE(t.gui->HandleEvent(c.key));
    EXPECT_EQ(v->Buffer(), c.buffer) << c.name;
    EXPECT_EQ(t.Row(1), c.row) << c.name;
    EXPECT_EQ(v->Cursor(), c.cursor) << c.name;
  }
}

}  // namespace
}  // namespace mg::term
