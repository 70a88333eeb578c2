#pragma once
// Drives a program on a real terminal: a detached tmux session of fixed size
// on a private socket (so parallel tests and CI never meet), keys and mouse
// clicks sent in, the screen read back with capture-pane, and the terminal
// modes (alternate screen, mouse reporting) read through tmux's formats.
// The including test defines MG_TMUX, the path of the tmux program.
#include <stdlib.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace mg::testtmux {

using Result = testsupport::ProcResult;  // out: standard output and standard error together

// Runs a program (no shell), waits for it and collects what it printed.
inline Result RunProgram(const std::vector<std::string>& argv) {
  return testsupport::Run({.argv = argv, .mergeOutput = true});
}

// tmux format of the modes: alternate screen, then the three mouse modes.
// "0:000" means the terminal is restored.
inline constexpr const char* kModes =
    "#{alternate_on}:#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}";

// A detached session "mg" running a shell command, on a socket in a
// temporary folder of its own; killed and removed when it goes.
class Tmux {
 public:
  Tmux(int width, int height, const std::string& command) {
    sock_ = dir_ / "sock";
    unsetenv("TMUX");
    setenv("SHELL", "/bin/sh", 1);
    started_ = Do({"-f", "/dev/null", "new-session", "-d", "-s", "mg", "-x", std::to_string(width), "-y",
                   std::to_string(height), command})
                   .status == 0;
  }
  ~Tmux() { Do({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  bool started() const { return started_; }

  Result Do(std::vector<std::string> args) {
    args.insert(args.begin(), {MG_TMUX, "-S", sock_});
    return RunProgram(args);
  }
  std::string Screen() { return Do({"capture-pane", "-p", "-t", "mg"}).out; }
  // Row y of the screen (0-based), optionally with its colour sequences.
  std::string Row(int y, bool withColours = false) {
    std::vector<std::string> args{"capture-pane", "-p", "-t", "mg"};
    if (withColours) args.push_back("-e");
    std::istringstream in(Do(args).out);
    std::string line;
    for (int i = 0; i <= y; ++i)
      if (!std::getline(in, line)) return "";
    return line;
  }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"send-keys", "-t", "mg"});
    Do(keys);
  }
  void Text(const std::string& text) { Do({"send-keys", "-t", "mg", "-l", text}); }
  // Pastes the text as a terminal does: all its bytes at once, as they are
  // (line feeds become carriage returns).
  void Paste(const std::string& text) {
    Do({"set-buffer", "-b", "mgpaste", text});
    Do({"paste-buffer", "-d", "-b", "mgpaste", "-t", "mg"});
  }
  std::string Format(const std::string& fmt) {
    std::string out = Do({"display-message", "-p", "-t", "mg", fmt}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // A left click at a cell (0-based), in the mouse encoding the program asked for.
  void Click(int x, int y) {
    std::string press, release;
    if (Format("#{mouse_sgr_flag}") == "1") {
      press = "\x1b[<0;" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "M";
      release = press.substr(0, press.size() - 1) + "m";
    } else {
      press = std::string("\x1b[M") + char(32) + char(33 + x) + char(33 + y);
      release = std::string("\x1b[M") + char(35) + char(33 + x) + char(33 + y);
    }
    // Raw bytes: a literal string would pass ESC through tmux's key parser.
    std::vector<std::string> args{"send-keys", "-t", "mg", "-H"};
    static const char* kHex = "0123456789abcdef";
    for (unsigned char ch : press + release) args.push_back(std::string{kHex[ch >> 4], kHex[ch & 15]});
    Do(args);
  }
  // Polls the screen until it holds the text; false after the timeout
  // (20 s by default: guards against a program that never shows it, with
  // room for a loaded machine; returns as soon as the text is there).
  bool WaitFor(const std::string& text, int timeoutMs = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }

 private:
  testsupport::TempDir dir_{"mgtmux"};
  std::string sock_;
  bool started_ = false;
};

}  // namespace mg::testtmux
