#include "platform/term/ncurses_backend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncursesw/curses.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>

#include "platform/term/keyreader.h"
#include "shared/errors/fatal.h"
#include "shared/logsink/console.h"

namespace mg::term {

namespace {

bool g_open = false;  // ncurses has one terminal per process here

// SIGTERM and SIGHUP while the terminal is open: the handler only notes the
// signal, which interrupts the wait for the next key; the event loop then
// turns it into a stop, so the terminal is restored and the held lines are
// written on the way out (ncurses' own SIGTERM handler would lose them).
constexpr int kStopSignals[] = {SIGTERM, SIGHUP};
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void noteStopSignal(int signo) { g_stopSignal = signo; }

// Installs the handler (no SA_RESTART, so a blocked read returns) and keeps
// the previous actions for restoreStopSignals.
void catchStopSignals(struct sigaction (&previous)[std::size(kStopSignals)]) {
  g_stopSignal = 0;
  struct sigaction act {};
  act.sa_handler = noteStopSignal;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &act, &previous[i]);
}

void restoreStopSignals(const struct sigaction (&previous)[std::size(kStopSignals)]) {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
}

// A press and its release that arrive in one read come back as a click (or
// a double or triple click); each of them counts as one left click.
constexpr mmask_t kButton1Down =
    BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
constexpr mmask_t kButton1 = kButton1Down | BUTTON1_RELEASED;

class NcursesBackend : public Backend {
 public:
  NcursesBackend() : reader_([this](bool wait) { return Next(wait); }) {}
  NcursesBackend(const NcursesBackend&) = delete;  // its key reader refers to it
  NcursesBackend& operator=(const NcursesBackend&) = delete;
  ~NcursesBackend() override { Close(); }

  Error Open();
  Point Size() const override;
  Event PollEvent() override;
  void Present(const CellGrid& grid, std::optional<Point> cursor) override;
  void SetMouse(bool on) override;
  void Close() override;

 private:
  // The terminal's next event (see KeyReader::Source).
  std::optional<Event> Next(bool wait);
  short PairFor(Attribute fg, Attribute bg);
  static short CursesColor(Attribute colour, bool foreground, bool defaults);

  SCREEN* screen_ = nullptr;
  int closer_ = 0;
  struct sigaction previousActions_[std::size(kStopSignals)] = {};
  bool colours_ = false;
  bool defaultColours_ = false;
  std::map<int, short> pairs_;
  KeyReader reader_;
};

Error NcursesBackend::Open() {
  if (g_open) return Error::Failed("terminal already open");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return Error::Failed("standard input or output is not a terminal");
  // Wide characters need a UTF-8 character type; fall back to C.UTF-8.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  std::fflush(stdout);
  // Before newterm: ncurses installs its own SIGTERM handler only where none is.
  catchStopSignals(previousActions_);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    restoreStopSignals(previousActions_);
    return Error::Failed("cannot open the terminal: unknown terminal type");
  }
  g_open = true;
  // Console lines written now would land on top of the screen (and their
  // bytes could switch its modes): they wait until Close.
  console::Hold();
  closer_ = fatal::AddCloser([this] { Close(); });
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  mouseinterval(0);
  if (has_colors()) {
    colours_ = start_color() == OK;
    defaultColours_ = colours_ && use_default_colors() == OK;
  }
  curs_set(0);
  return Error();
}

void NcursesBackend::Close() {
  if (screen_ == nullptr) return;
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  g_open = false;
  std::fflush(stdout);
  console::Release();
  fatal::RemoveCloser(closer_);
  restoreStopSignals(previousActions_);
}

Point NcursesBackend::Size() const {
  if (screen_ == nullptr) return {0, 0};
  int h = 0, w = 0;
  getmaxyx(stdscr, h, w);
  return {w, h};
}

std::uint16_t MapFunctionKey(wint_t k) {
  switch (k) {
    case KEY_UP: return KeyArrowUp;
    case KEY_DOWN: return KeyArrowDown;
    case KEY_LEFT: return KeyArrowLeft;
    case KEY_RIGHT: return KeyArrowRight;
    case KEY_BACKSPACE: return KeyBackspace2;
    case KEY_DC: return KeyDelete;
    case KEY_IC: return KeyInsert;
    case KEY_HOME: return KeyHome;
    case KEY_END: return KeyEnd;
    case KEY_PPAGE: return KeyPgup;
    case KEY_NPAGE: return KeyPgdn;
    case KEY_ENTER: return KeyEnter;
    case KEY_BTAB: return KeyTab;
    default: break;
  }
  if (k >= static_cast<wint_t>(KEY_F(1)) && k <= static_cast<wint_t>(KEY_F(12)))
    return static_cast<std::uint16_t>(KeyF1 - (k - KEY_F(1)));
  return 0;
}

Event NcursesBackend::PollEvent() { return reader_.Read(); }

std::optional<Event> NcursesBackend::Next(bool wait) {
  for (;;) {
    if (screen_ == nullptr) return Event::Closed();
    if (const int signo = g_stopSignal) {
      g_stopSignal = 0;
      fatal::StopBySignal(signo);
    }
    wint_t wc = 0;
    errno = 0;
    // ncurses has already waited the escape delay after an escape byte for
    // the rest of a key sequence it knows; what follows the byte is in its
    // queue by now, so a look without waiting finds it.
    wtimeout(stdscr, wait ? -1 : 0);
    int r = wget_wch(stdscr, &wc);
    wtimeout(stdscr, -1);
    if (r == ERR) {
      if (!wait) return std::nullopt;
      if (errno == EINTR) continue;
      return Event::Closed();
    }
    if (r == KEY_CODE_YES) {
      if (wc == KEY_RESIZE) return Event::Resize();
      if (wc == KEY_MOUSE) {
        MEVENT me{};
        if (getmouse(&me) == OK && (me.bstate & kButton1Down)) return Event::Click(me.x, me.y);
        continue;
      }
      if (std::uint16_t code = MapFunctionKey(wc)) return Event::Code(code);
      continue;
    }
    return KeyOf(static_cast<char32_t>(wc));
  }
}

short NcursesBackend::CursesColor(Attribute colour, bool foreground, bool defaults) {
  int c = colour & kColorMask;
  if (c >= ColorBlack && c <= ColorWhite) return static_cast<short>(c - ColorBlack);  // COLOR_BLACK .. COLOR_WHITE
  if (defaults) return -1;
  return foreground ? COLOR_WHITE : COLOR_BLACK;
}

short NcursesBackend::PairFor(Attribute fg, Attribute bg) {
  if (!colours_) return 0;
  int key = (fg & kColorMask) * 256 + (bg & kColorMask);
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  int next = static_cast<int>(pairs_.size()) + 1;
  if (next >= COLOR_PAIRS || next > 32767) return 0;  // out of pairs: terminal default
  short pair = static_cast<short>(next);
  init_pair(pair, CursesColor(fg, true, defaultColours_), CursesColor(bg, false, defaultColours_));
  pairs_[key] = pair;
  return pair;
}

void NcursesBackend::Present(const CellGrid& grid, std::optional<Point> cursor) {
  if (screen_ == nullptr) return;
  Point size = Size();
  int w = std::min(size.x, grid.width());
  int h = std::min(size.y, grid.height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Cell& c = grid.at(x, y);
      if (c.wideTail) continue;
      wchar_t text[2] = {static_cast<wchar_t>(c.ch), L'\0'};
      bool wide = x + 1 < grid.width() && grid.at(x + 1, y).wideTail;
      // Where the terminal's idea of a character's width differs from ours,
      // keep the grid's layout: a blank instead of a character that would
      // push the rest of the row, a blank after one that takes one cell.
      int termWidth = wcwidth(text[0]);
      if ((wide && x + 1 >= w) || (!wide && termWidth != 1)) text[0] = L' ';
      bool padAfter = wide && text[0] != L' ' && termWidth != 2;
      attr_t attrs = A_NORMAL;
      if (c.fg & AttrBold) attrs |= A_BOLD;
      if (c.fg & AttrUnderline) attrs |= A_UNDERLINE;
      if (c.fg & AttrReverse) attrs |= A_REVERSE;
      cchar_t cc{};
      setcchar(&cc, text, attrs, PairFor(c.fg, c.bg), nullptr);
      mvwadd_wch(stdscr, y, x, &cc);  // the bottom-right cell reports ERR but is written
      if (padAfter) {
        setcchar(&cc, L" ", attrs, PairFor(c.fg, c.bg), nullptr);
        mvwadd_wch(stdscr, y, x + 1, &cc);
      }
    }
  }
  if (cursor && cursor->x < w && cursor->y < h) {
    curs_set(1);
    wmove(stdscr, cursor->y, cursor->x);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesBackend::SetMouse(bool on) {
  if (screen_ == nullptr) return;
  mousemask(on ? kButton1 : 0, nullptr);
}

}  // namespace

std::pair<std::unique_ptr<Backend>, Error> OpenTerminal() {
  auto backend = std::make_unique<NcursesBackend>();
  if (Error err = backend->Open()) return {nullptr, err};
  return {std::move(backend), Error()};
}

std::pair<std::unique_ptr<Gui>, Error> NewTerminalGui() {
  auto [backend, err] = OpenTerminal();
  if (err) return {nullptr, err};
  return {std::make_unique<Gui>(std::move(backend)), Error()};
}

}  // namespace mg::term
