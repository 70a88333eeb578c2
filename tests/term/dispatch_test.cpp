// Key and mouse dispatch of the toolkit and its main loop, on the in-memory
// terminal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "term_fixture.h"

namespace mg::term {
namespace {

using testing::MemoryTerm;

// Handlers that record their name and the view they were given.
struct Log {
  // Each entry reads name@view, with "-" when the handler got no view.
  std::vector<std::string> calls;
  // The handler captures this, so the Log must outlive every binding made with it; result is what
  // the handler returns, which lets a test make one fail.
  Handler Rec(const std::string& name, Error result = Error()) {
    return [this, name, result](Gui&, View* v) {
      calls.push_back(name + "@" + (v ? v->Name() : std::string("-")));
      return result;
    };
  }
};

// An empty view name binds globally. Bindings of the current view and global ones run together, in
// the order they were registered, not grouped by scope.
TEST(Dispatch, EveryMatchingBindingRunsInRegistrationOrder) {
  MemoryTerm t;
  t.Make("v1", 0, 0, 5, 5);
  t.Make("v2", 6, 0, 10, 5);
  Log log;
  Gui& g = *t.gui;
  ASSERT_FALSE(g.SetKeybinding("", Key::Char('x'), Mod::None, log.Rec("A")));
  ASSERT_FALSE(g.SetKeybinding("v1", Key::Char('x'), Mod::None, log.Rec("B")));
  ASSERT_FALSE(g.SetKeybinding("v2", Key::Char('x'), Mod::None, log.Rec("C")));
  ASSERT_FALSE(g.SetKeybinding("", Key::Char('x'), Mod::None, log.Rec("D")));
  ASSERT_FALSE(g.SetKeybinding("v1", Key::Char('y'), Mod::None, log.Rec("E")));

  struct Case {
    const char* current;
    Event event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"v1", Event::Char('x'), {"A@v1", "B@v1", "D@v1"}},
      {"v2", Event::Char('x'), {"A@v2", "C@v2", "D@v2"}},
      {"v2", Event::Char('y'), {}},
      {"v1", Event::Char('x', Mod::Alt), {}},
      {"", Event::Char('x'), {"A@-", "D@-"}},  // no current view: global ones only
  };
  for (const Case& c : cases) {
    log.calls.clear();
    // An empty name deletes both views, leaving no current view for that case.
    if (*c.current) {
      g.SetCurrentView(c.current);
    } else {
      g.DeleteView("v1"), g.DeleteView("v2");
    }
    // A binding of another view never runs, and a Mod::None binding does not match an Alt event.
    EXPECT_FALSE(g.HandleEvent(c.event));
    EXPECT_EQ(log.calls, c.calls) << "current " << c.current;
  }
}

// A key is either a code or a character: Key::Code('j') and Key::Char('j') are different keys, as
// are KeyTab and a tab character.
TEST(Dispatch, KeyCodesAndCharactersNeverMatchEachOther) {
  MemoryTerm t;
  Log log;
  Gui& g = *t.gui;
  g.SetKeybinding("", Key::Code('j'), Mod::None, log.Rec("code-j"));
  g.SetKeybinding("", Key::Char('j'), Mod::None, log.Rec("char-j"));
  g.SetKeybinding("", KeyTab, Mod::None, log.Rec("tab"));
  g.SetKeybinding("", Key::Char(U'\t'), Mod::None, log.Rec("char-tab"));
  g.HandleEvent(Event::Char('j'));
  g.HandleEvent(Event::Code(KeyTab));
  g.HandleEvent(Event::Code('j'));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"char-j@-", "tab@-", "code-j@-"}));
  // A default-constructed Key is rejected with InvalidKey.
  EXPECT_TRUE(g.SetKeybinding("", Key(), Mod::None, log.Rec("none")).Is(ErrorCode::InvalidKey));
}

// The first handler that returns an error ends the dispatch; HandleEvent passes that error back
// and the later bindings never run.
TEST(Dispatch, HandlerErrorStopsTheDispatch) {
  MemoryTerm t;
  Log log;
  Gui& g = *t.gui;
  g.SetKeybinding("", KeyEnter, Mod::None, log.Rec("first"));
  g.SetKeybinding("", KeyEnter, Mod::None, log.Rec("fails", Error::Failed("boom")));
  g.SetKeybinding("", KeyEnter, Mod::None, log.Rec("never"));
  Error err = g.HandleEvent(Event::Code(KeyEnter));
  EXPECT_EQ(err.Message(), "boom");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"first@-", "fails@-"}));
}

// The current view's editor receives a key only when no binding of that view and no global one
// matched it.
TEST(Dispatch, EditorGetsOnlyKeysNoBindingTook) {
  MemoryTerm t;
  Gui& g = *t.gui;
  View* ed = t.Make("ed", 0, 0, 20, 3);
  ed->editable = true;
  t.Make("other", 0, 4, 20, 6);
  Log log;
  g.SetKeybinding("ed", Key::Char('b'), Mod::None, log.Rec("ed-b"));
  g.SetKeybinding("other", Key::Char('c'), Mod::None, log.Rec("other-c"));
  g.SetKeybinding("", KeyTab, Mod::None, log.Rec("tab"));
  g.SetCurrentView("ed");
  // Space arrives as a key code and still reaches the editor as a blank, giving "ac d"; the buffer
  // ends with a line feed.
  for (const Event& e : {Event::Char('a'), Event::Char('b'), Event::Char('c'), Event::Code(KeyTab),
                         Event::Code(KeySpace), Event::Char('d')})
    ASSERT_FALSE(g.HandleEvent(e));
  // 'b' and Tab were taken; the binding of another view does not take 'c'.
  EXPECT_EQ(ed->Buffer(), "ac d\n");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"ed-b@ed", "tab@ed"}));

  // Not editable, or no editor: the key goes nowhere.
  ed->editable = false;
  g.HandleEvent(Event::Char('e'));
  ed->editable = true;
  ed->editor = nullptr;
  g.HandleEvent(Event::Char('f'));
  EXPECT_EQ(ed->Buffer(), "ac d\n");

  // A supplied editor sees the raw key, character and modifier.
  std::vector<std::string> seen;
  // MakeEditor wraps a callback that gets the view and the raw key, character and modifier of each
  // key the bindings left.
  ed->editor = MakeEditor([&](View& v, std::uint16_t key, char32_t ch, Mod mod) {
    seen.push_back(v.Name() + ":" + std::to_string(key) + ":" + std::to_string(static_cast<int>(ch)) + ":" +
                   std::to_string(static_cast<int>(mod)));
  });
  g.HandleEvent(Event::Code(KeyArrowLeft));
  g.HandleEvent(Event::Char('z', Mod::Alt));
  // Each entry is view:key:character:modifier as integers. The arrow key carries its code and no
  // character, while Alt+z carries key 0, character 122 and modifier 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"ed:65515:0:0", "ed:0:122:1"}));
}

TEST(Dispatch, HandlersMayDeleteViewsAndBindingsWhileDispatching) {
  MemoryTerm t;
  Gui& g = *t.gui;
  t.Make("modal", 0, 0, 10, 5);
  g.SetCurrentView("modal");
  std::vector<std::string> calls;
  // The first handler closes the box: its view and every binding of it, and
  // registers a new binding; the rest of this event still runs as matched.
  g.SetKeybinding("modal", KeyEnter, Mod::None, [&](Gui& gui, View* v) {
    calls.push_back("close " + v->Name());
    gui.DeleteView("modal");
    gui.DeleteKeybindings("modal");
    gui.DeleteKeybindings("");
    gui.SetKeybinding("", KeyEnter, Mod::None, [&](Gui&, View*) {
      calls.push_back("added later");
      return Error();
    });
    return Error();
  });
  g.SetKeybinding("", KeyEnter, Mod::None, [&](Gui&, View* v) {
    calls.push_back("global sees " + (v ? v->Name() : std::string("-")));
    return Error();
  });
  g.SetKeybinding("modal", KeyEnter, Mod::None, [&](Gui&, View* v) {
    calls.push_back("second " + v->Name());
    return Error();
  });
  ASSERT_FALSE(g.HandleEvent(Event::Code(KeyEnter)));
  // The matches were fixed before the first handler ran. So the deleted global and the second view
  // binding still run and still get the modal view, while the binding added during the dispatch
  // waits for the next event.
  EXPECT_EQ(calls, (std::vector<std::string>{"close modal", "global sees modal", "second modal"}));
  EXPECT_TRUE(g.GetView("modal").second.Is(ErrorCode::UnknownView));
  // Deleting the current view leaves no current view.
  EXPECT_EQ(g.CurrentView(), nullptr);

  calls.clear();
  ASSERT_FALSE(g.HandleEvent(Event::Code(KeyEnter)));
  // DeleteKeybindings("") removed the old global binding, so only the one added during the first
  // event is left for Enter.
  EXPECT_EQ(calls, (std::vector<std::string>{"added later"}));
}

// Clicks go by where the pointer is, not by focus. Among the views whose inside (the rectangle
// without its frame) holds the cell, the one created last wins.
TEST(Dispatch, ClickGoesToTheTopmostViewWhoseInsideHoldsThePointer) {
  MemoryTerm t(30, 12);
  Gui& g = *t.gui;
  View* below = t.Make("below", 0, 0, 10, 6);
  View* above = t.Make("above", 5, 2, 15, 8);
  above->editable = true;
  t.Make("focus", 20, 0, 25, 3);
  g.SetCurrentView("focus");
  Log log;
  g.SetKeybinding("below", KeyMouseLeft, Mod::None, log.Rec("below"));
  g.SetKeybinding("above", KeyMouseLeft, Mod::None, [&](Gui&, View* v) {
    // The cursor has moved to the clicked cell before the handler runs.
    log.calls.push_back("above@" + v->Name() + " cursor " + std::to_string(v->Cursor().x) + "," +
                        std::to_string(v->Cursor().y));
    return Error();
  });
  g.SetKeybinding("focus", KeyMouseLeft, Mod::None, log.Rec("focus"));
  // The global click binding runs with the clicked view; the focused view's binding never runs for
  // a click elsewhere.
  g.SetKeybinding("", KeyMouseLeft, Mod::None, log.Rec("global"));

  struct Case {
    int x, y;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {7, 4, {"above@above cursor 1,1", "global@above"}},  // inside both: the later one
      {2, 2, {"below@below", "global@below"}},             // only inside the lower one
      {5, 3, {"below@below", "global@below"}},             // on the upper one's frame
      {10, 1, {}},                                         // on a frame, inside no view
      {28, 11, {}},                                        // on no view at all
  };
  // The inside of above is columns 6 to 14 and rows 3 to 7. So (7, 4) puts its cursor at 7 - 6 =
  // 1, 4 - 3 = 1, and (5, 3), on its frame, falls through to below.
  for (const Case& c : cases) {
    log.calls.clear();
    ASSERT_FALSE(g.HandleEvent(Event::Click(c.x, c.y)));
    EXPECT_EQ(log.calls, c.calls) << c.x << "," << c.y;
  }
  // The last click that reached below, (5, 3), is measured from its inside at (1, 1): 5 - 1 = 4, 3
  // - 1 = 2.
  EXPECT_EQ(below->Cursor(), (Point{4, 2}));
  EXPECT_EQ(above->Buffer(), "");                    // a click never reaches the editor
  EXPECT_EQ(g.CurrentView()->Name(), "focus");      // nor moves the focus
}

// An event as text: "x" for a character, "#27" for a key code, "Alt+"
// before a modified one, "click x,y", "closed".
std::string Describe(const Event& e) {
  if (e.type == Event::Type::Closed) return "closed";
  if (e.type == Event::Type::Mouse) return "click " + std::to_string(e.x) + "," + std::to_string(e.y);
  std::string out = e.mod == Mod::Alt ? "Alt+" : "";
  if (e.ch != 0) return out + std::string(1, static_cast<char>(e.ch));
  return out + "#" + std::to_string(e.key);
}

// An escape byte with nothing after it in its chunk is the Esc key. One followed by a byte makes
// that byte an Alt key, or starts a sequence that is dropped. A control byte ends a sequence and
// is delivered itself, and the cases treat separate pushes as arriving after the delay.
TEST(KeyReading, AnEscapeByteIsTheEscKeyOnlyWhenNothingFollowsWithinTheDelay) {
  struct Case {
    const char* name;
    std::function<void(MemoryBackend&)> input;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"lone Esc", [](MemoryBackend& b) { b.PushKey(KeyEsc); }, {"#27"}},
      {"Esc, then a key after the delay",
       [](MemoryBackend& b) {
         b.PushKey(KeyEsc);
         b.PushChar('x');
       },
       {"#27", "x"}},
      {"Esc, then a click", [](MemoryBackend& b) {
         b.PushText("\x1b");
         b.PushClick(1, 2);
       }, {"#27", "click 1,2"}},
      {"Alt+x", [](MemoryBackend& b) { b.PushText("\x1bx"); }, {"Alt+x"}},
      {"Alt+Enter and Alt+Esc", [](MemoryBackend& b) { b.PushText("\x1b\r\x1b\x1b"); }, {"Alt+#13", "Alt+#27"}},
      {"Alt+O", [](MemoryBackend& b) { b.PushText("\x1bO"); }, {"Alt+O"}},
      {"pasted colour sequence", [](MemoryBackend& b) { b.PushText("ab\x1b[31;1mcd"); }, {"a", "b", "c", "d"}},
      {"pasted bracketed paste marks", [](MemoryBackend& b) { b.PushText("\x1b[200~hi\x1b[201~"); }, {"h", "i"}},
      {"three-byte sequence", [](MemoryBackend& b) { b.PushText("\x1bOPz"); }, {"z"}},
      {"sequence cut by a control", [](MemoryBackend& b) { b.PushText("\x1b[1\ty"); }, {"#9", "y"}},
      {"sequence cut short", [](MemoryBackend& b) {
         b.PushText("\x1b[12");
         b.PushKey(KeyEsc);
       }, {"#27"}},
  };
  for (const Case& c : cases) {
    // A fresh backend per case keeps one case's input from reaching the next.
    MemoryBackend b(10, 3);
    c.input(b);
    std::vector<std::string> got;
    // PollEvent gives a Closed event once the queued input is used up, which ends the loop.
    for (Event e = b.PollEvent(); e.type != Event::Type::Closed; e = b.PollEvent()) got.push_back(Describe(e));
    EXPECT_EQ(got, c.events) << c.name;
  }
}

TEST(KeyReading, PastedTextWithEscapesReachesTheEditorWithoutTheEscBinding) {
  MemoryTerm t(20, 4);
  Gui& g = *t.gui;
  View* v = t.Make("v", 0, 0, 19, 2);
  v->editable = true;
  g.SetCurrentView("v");
  Log log;
  g.SetKeybinding("", KeyEsc, Mod::None, log.Rec("esc"));
  // The clear-screen sequence is dropped and Esc x becomes Alt+x, which the editor does not
  // insert. So only a, b and c land, and the Esc binding stays quiet.
  t.term->PushText("a\x1b[2Jb\x1bxc");
  // MainLoop returns InputClosed when the queue runs dry, so the test can push more and run it
  // again.
  EXPECT_TRUE(g.MainLoop().Is(ErrorCode::InputClosed));
  EXPECT_EQ(v->Buffer(), "abc\n");
  EXPECT_TRUE(log.calls.empty());
  t.term->PushKey(KeyEsc);
  EXPECT_TRUE(g.MainLoop().Is(ErrorCode::InputClosed));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"esc@v"}));
}

// MainLoop presents the screen before reading each event and once when it ends, and returns the
// first error a handler gives, Quit included.
TEST(MainLoop, RedrawsAfterEachEventAndEndsOnQuitOrError) {
  MemoryTerm t(20, 4);
  Gui& g = *t.gui;
  View* v = t.Make("v", 0, 0, 19, 3);
  g.SetCurrentView("v");
  g.SetKeybinding("", Key::Char('+'), Mod::None, [](Gui&, View* view) {
    view->Write("+");
    return Error();
  });
  g.SetKeybinding("", KeyCtrlC, Mod::None, [](Gui&, View*) { return Error::Quit(); });
  g.SetKeybinding("", KeyCtrlQ, Mod::None, [](Gui&, View*) { return Error::Failed("stopped"); });
  g.mouse = true;

  t.term->PushChar('+');
  t.term->PushChar('+');
  t.term->PushKey(KeyCtrlC);
  t.term->PushChar('+');  // never read
  Error err = g.MainLoop();
  EXPECT_TRUE(err.IsQuit());
  EXPECT_EQ(v->Buffer(), "++\n");
  // Three events were read and the fourth '+' stays queued, so 3 + 1 = 4 presents.
  EXPECT_EQ(t.term->PresentCount(), 4);  // before each of the three events and at the end
  // Row 1 begins with the ASCII frame's side, then the view's text.
  EXPECT_EQ(t.term->Shown().RowText(1).substr(0, 4), "|++ ");
  // Setting g.mouse before the loop turns mouse reporting on in the backend.
  EXPECT_TRUE(t.term->MouseOn());

  // The '+' left in the queue runs first, then Ctrl+Q ends with its error.
  t.term->PushKey(KeyCtrlQ);
  err = g.MainLoop();
  EXPECT_FALSE(err.IsQuit());
  EXPECT_EQ(err.Message(), "stopped");
  EXPECT_EQ(v->Buffer(), "+++\n");

  err = g.MainLoop();  // nothing left: the input has ended
  EXPECT_TRUE(err.Is(ErrorCode::InputClosed));

  g.Close();
  // Closing the toolkit closes the backend.
  EXPECT_TRUE(t.term->Closed());
}

}  // namespace
}  // namespace mg::term
