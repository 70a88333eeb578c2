#pragma once
// The dialog on the toolkit's in-memory terminal: a fresh temporary working
// directory per test (SQLite files, output, config.yml, fake helper
// programs), the configuration and the message tables reset, and helpers to
// press keys, click and read views back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/config/config.h"
#include "data/dlg/dlg.h"
#include "data/dlg/messages.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/genmysql/genmysql.h"
#include "platform/term/gui.h"
#include "platform/term/memory_backend.h"
#include "platform/term/text.h"
#include "shared/logsink/logsink.h"
#include "shared/messagecatalog/messagecatalog.h"
#include "shared/namecase/namecase.h"
#include "shared/tools/tools.h"
#include "shared/widgets/component.h"
#include "support/files.h"
#include "support/sqlite.h"

namespace mg::dlg::testing {

namespace fs = std::filesystem;

using testsupport::MakeSqlite;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Polls until the file exists and is not empty; its text, or "" on timeout
// (30 s by default: guards against a helper program that is never started,
// with room for a loaded machine; returns as soon as the file is there).
inline std::string WaitForFile(const std::string& path, int timeoutMs = 30000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the writer finish
      return ReadFile(path);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

// The services the dialog uses, started once per process.
inline void StartServices() {
  static bool started = false;
  if (started) return;
  started = true;
  logsink::InitColor();
  logsink::Init();
  tools::Init();
  cnf::Init();
  namecase::Init();
  genmysql::Init();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartServices();
    tmp = std::make_unique<testsupport::TempDir>("mgdlg");
    dir = tmp->path();
    bin = dir + "/bin";
    fs::create_directories(bin);
    oldCwd = fs::current_path().string();
    fs::current_path(dir);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    // Only the test's own helpers, then the system's directories (for
    // goimports); no clipboard program is expected there.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");

    config::ResetForTest();
    config::Raw().Language = config::kLanguageEnglish;
    config::Raw().OutDir = dir + "/out";
    msgcat::ReSet();
    dlg::Init();
    msgcat::SetLocalLG("en");
  }

  void TearDown() override {
    State() = DialogState{};
    gui.reset();
    fs::current_path(oldCwd);
    setenv("PATH", oldPath.c_str(), 1);
    tmp.reset();
  }

  // The dialog on a terminal of the given size; the layout must succeed.
  void Open(int width = 80, int height = 24) {
    auto backend = std::make_unique<term::MemoryBackend>(width, height);
    term = backend.get();
    gui = std::make_unique<term::Gui>(std::move(backend));
    ASSERT_FALSE(dlg::Setup(*gui));
  }

  // An SQLite schema file in the working directory, configured as the source.
  void UseSqlite(const std::string& sql, const std::string& name = "shop.db") {
    MakeSqlite(dir + "/" + name, sql);
    config::Raw().DB.Type = 1;
    config::Raw().DB.Host = dir + "/" + name;
  }

  // An executable shell script in the test's bin directory.
  void FakeProgram(const std::string& name, const std::string& body) {
    std::string path = bin + "/" + name;
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
  }

  // Only the test's bin directory on PATH (no goimports, no helpers).
  void OnlyOwnPrograms() { setenv("PATH", bin.c_str(), 1); }

  term::Error Press(std::uint16_t code) { return gui->HandleEvent(term::Event::Code(code)); }
  void Presses(std::uint16_t code, int n) {
    for (int i = 0; i < n; ++i) ASSERT_FALSE(Press(code));
  }
  void Type(const std::string& text) {
    for (char32_t ch : term::Utf8Decode(text)) ASSERT_FALSE(gui->HandleEvent(term::Event::Char(ch)));
  }
  term::Error Click(int x, int y) { return gui->HandleEvent(term::Event::Click(x, y)); }

  term::View* View(const std::string& name) { return gui->GetView(name).first; }
  bool Exists(const std::string& name) { return View(name) != nullptr; }
  std::string Current() { return gui->CurrentView() ? gui->CurrentView()->Name() : std::string(); }
  widgets::Position Rect(const std::string& name) {
    term::View* v = View(name);
    if (!v) return {-1, -1, -1, -1};
    return {v->X0(), v->Y0(), v->X1(), v->Y1()};
  }
  std::string Text(const std::string& name) {
    term::View* v = View(name);
    return v ? v->Buffer() : std::string("<no view>");
  }
  // The output panel's text.
  std::string Panel() { return Text("view"); }
  // Line i of a view's text.
  std::string Line(const std::string& name, int i) {
    term::View* v = View(name);
    return v ? v->Line(i).first : std::string("<no view>");
  }
  // The painted cell.
  const term::Cell& At(int x, int y) {
    gui->Flush();
    return gui->Screen().at(x, y);
  }
  std::string Row(int y) {
    gui->Flush();
    return gui->Screen().RowText(y);
  }
  bool Highlighted(const std::string& name) {
    term::View* v = View(name);
    return v && v->highlight;
  }

  std::unique_ptr<testsupport::TempDir> tmp;
  std::string dir, bin, oldCwd, oldPath;
  term::MemoryBackend* term = nullptr;
  std::unique_ptr<term::Gui> gui;
};

}  // namespace mg::dlg::testing
