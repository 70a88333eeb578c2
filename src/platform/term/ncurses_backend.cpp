#include "platform/term/ncurses_backend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncursesw/curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/term/keyreader.h"
#include "shared/errors/fatal.h"
#include "shared/errors/stopsignal.h"
#include "shared/logsink/console.h"
#include "shared/tools/tools.h"

namespace mg::term {

namespace {

bool g_open = false;  // ncurses has one terminal per process here

// The stop signals while the terminal is open end the program at once,
// whatever it is doing: waiting for a key, drawing, or inside a Run waiting
// for the server or the disk; a formatter at work first gets its time to
// finish its file (stopsignal::Deferred, which then calls the handler
// again). The handler does only what is async-signal-safe: it passes the
// signal on to the child being waited for, removes the hidden files of a
// write not yet renamed (stopsignal::AtStop), writes the strings that leave
// the interface's modes (what endwin would write), puts back the terminal
// modes from before the interface, writes the held lines and a line naming
// the signal, and ends with 128 + the signal's number. Its state is set
// while the signals are blocked.
struct StopState {
  bool modesKept = false;
  struct termios modes {};
  char reset[512] = {};  // mouse reporting off, attributes, cursor, keypad, alternate screen
  std::size_t resetLength = 0;
  // Per stop signal, the line that names it ("stopped by signal SIGTERM").
  char lines[std::size(stopsignal::kSignals)][48] = {};
  std::size_t lineLengths[std::size(stopsignal::kSignals)] = {};
};
StopState g_stop;

extern "C" void stopAtOnce(int signo) {
  if (stopsignal::Defer(signo)) return;
  stopsignal::AtStop(signo);
  tools::WriteAll(STDOUT_FILENO, std::string_view(g_stop.reset, g_stop.resetLength));
  if (g_stop.modesKept) ::tcsetattr(STDOUT_FILENO, TCSANOW, &g_stop.modes);
  console::WriteHeldAtStop();
  for (std::size_t i = 0; i < std::size(stopsignal::kSignals); ++i) {
    if (stopsignal::kSignals[i] == signo)
      tools::WriteAll(STDERR_FILENO, std::string_view(g_stop.lines[i], g_stop.lineLengths[i]));
  }
  ::_exit(128 + signo);
}

// A terminfo string capability, or "" when the terminal has none.
std::string_view capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

// Copies the text into the buffer, cut to its size; returns the length.
template <std::size_t N>
std::size_t keep(char (&buffer)[N], const std::string& text) {
  const std::size_t length = std::min(text.size(), N);
  std::memcpy(buffer, text.data(), length);
  return length;
}

// What the handler writes: to leave the interface's modes, in the order
// endwin writes them, mouse reporting off (as ncurses turns it off), normal
// attributes and colours, the cursor shown, the keypad's local mode, the
// alternate screen left (needs the screen's terminal); and the lines that
// name the signals.
void keepStopTexts(StopState& stop) {
  std::string reset;
  if (const std::string_view xm = capability("XM"); !xm.empty()) {
    const std::string format(xm);
    if (const char* off = tiparm(format.c_str(), 0)) reset += off;
  } else if (!capability("kmous").empty()) {
    reset += "\x1b[?1000l";
  }
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) reset += capability(name);
  stop.resetLength = keep(stop.reset, reset);
  for (std::size_t i = 0; i < std::size(stopsignal::kSignals); ++i) {
    const std::string line =
        std::string("stopped by signal SIG") + sigabbrev_np(stopsignal::kSignals[i]) + "\n";
    stop.lineLengths[i] = keep(stop.lines[i], line);
  }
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
  std::optional<stopsignal::Caught> caught_;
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
  // A stop signal that comes while the terminal opens waits until the
  // handler has what it needs.
  stopsignal::Blocked blocked;
  g_stop = StopState{};
  g_stop.modesKept = ::tcgetattr(STDOUT_FILENO, &g_stop.modes) == 0;
  // Before newterm: ncurses installs its own handlers (SIGINT, SIGTERM) only
  // where none is.
  caught_.emplace(stopAtOnce);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    caught_.reset();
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
  keepStopTexts(g_stop);
  return Error();
}

void NcursesBackend::Close() {
  if (screen_ == nullptr) return;
  // A stop signal from now on acts once the terminal is restored, the held
  // lines written and the previous actions back.
  stopsignal::Blocked blocked;
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  g_open = false;
  std::fflush(stdout);
  console::Release();
  fatal::RemoveCloser(closer_);
  caught_.reset();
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
