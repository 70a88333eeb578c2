#pragma once
// The console: every line the program prints for a person (log lines, the
// statement trace, configuration errors, the fatal-stop message) is made
// safe with Visible and written through Write.
//
// Names, comments and file names from the database reach these lines; a
// raw control byte among them would drive the terminal (set its title,
// clear the screen, leave the alternate screen), so such bytes are shown as
// text instead. And while the full-screen interface owns the terminal, lines
// are held back and written to standard error once the terminal is restored.
#include <string>
#include <string_view>

namespace mg::console {

// The text with every byte that a terminal would act on written as a
// visible "\xNN" escape (two lower-case hex digits per byte): the C0 controls
// except line feed and tab, DEL, the C1 controls (U+0080 to U+009F, so both
// bytes of their UTF-8 form) and every byte of invalid UTF-8. Everything else,
// backslashes included, is copied.
std::string Visible(std::string_view text);

// Appends the visible escape of one byte, as Visible writes it: "\x" and two
// lower-case hex digits.
void AppendEscape(std::string& out, unsigned char byte);

// Writes text to the file descriptor (1 or 2) in one write, the stdio
// buffers flushed first so that earlier output stays in front. While held,
// the text is kept instead, in the order of the calls.
void Write(int fd, std::string_view text);

// From Hold until Release nothing is written: the terminal belongs to the
// full-screen interface. Release writes what was kept, in order, to standard
// error (the interface may have run on standard output) and writes at once
// again from then on.
void Hold();
void Release();

// For the stop signals' handler, which ends the program right after: writes
// the held lines to standard error with write(2) alone (async-signal-safe).
// The held text changes only while those signals are blocked.
void WriteHeldAtStop();

}  // namespace mg::console
