#pragma once
// Basic values of the terminal toolkit: colour attributes, key codes, keys,
// input events and the toolkit's error value.
#include <compare>
#include <cstdint>
#include <string>
#include <utility>

namespace mg::term {

// A colour number (0 default, 1 black .. 8 white) with style bits OR-ed on.
using Attribute = std::uint16_t;

inline constexpr Attribute ColorDefault = 0;
inline constexpr Attribute ColorBlack = 1;
inline constexpr Attribute ColorRed = 2;
inline constexpr Attribute ColorGreen = 3;
inline constexpr Attribute ColorYellow = 4;
inline constexpr Attribute ColorBlue = 5;
inline constexpr Attribute ColorMagenta = 6;
inline constexpr Attribute ColorCyan = 7;
inline constexpr Attribute ColorWhite = 8;
inline constexpr Attribute AttrBold = 0x200;
inline constexpr Attribute AttrUnderline = 0x400;
inline constexpr Attribute AttrReverse = 0x800;
// The colour part of an attribute (the low byte); the rest are style bits.
inline constexpr Attribute kColorMask = 0x00FF;
inline constexpr Attribute kStyleMask = AttrBold | AttrUnderline | AttrReverse;

// Special keys as the toolkit numbers them. Control keys carry their ASCII
// code; the named keys count down from 0xFFFF.
enum KeyCode : std::uint16_t {
  KeyCtrlA = 0x01,
  KeyCtrlC = 0x03,
  KeyBackspace = 0x08,
  KeyCtrlH = 0x08,
  KeyTab = 0x09,
  KeyEnter = 0x0D,
  KeyCtrlQ = 0x11,
  KeyEsc = 0x1B,
  KeySpace = 0x20,
  KeyBackspace2 = 0x7F,
  KeyF1 = 0xFFFF,
  KeyF2 = 0xFFFF - 1,
  KeyF3 = 0xFFFF - 2,
  KeyF4 = 0xFFFF - 3,
  KeyF5 = 0xFFFF - 4,
  KeyF6 = 0xFFFF - 5,
  KeyF7 = 0xFFFF - 6,
  KeyF8 = 0xFFFF - 7,
  KeyF9 = 0xFFFF - 8,
  KeyF10 = 0xFFFF - 9,
  KeyF11 = 0xFFFF - 10,
  KeyF12 = 0xFFFF - 11,
  KeyInsert = 0xFFFF - 12,
  KeyDelete = 0xFFFF - 13,
  KeyHome = 0xFFFF - 14,
  KeyEnd = 0xFFFF - 15,
  KeyPgup = 0xFFFF - 16,
  KeyPgdn = 0xFFFF - 17,
  KeyArrowUp = 0xFFFF - 18,     // 65517
  KeyArrowDown = 0xFFFF - 19,   // 65516
  KeyArrowLeft = 0xFFFF - 20,   // 65515
  KeyArrowRight = 0xFFFF - 21,  // 65514
  KeyMouseLeft = 0xFFFF - 23,   // 65512: delivered like a key
  KeyMouseMiddle = 0xFFFF - 24,
  KeyMouseRight = 0xFFFF - 25,
};

// Modifier keys of an event or binding.
enum class Mod : std::uint8_t { None = 0, Alt = 1 };

// The key of a binding: a key code or a character. A code and a character
// never compare equal, even with the same number. A default-constructed Key
// is neither, and the toolkit refuses to bind it.
class Key {
 public:
  enum class Kind : std::uint8_t { None, Code, Char };

  constexpr Key() = default;
  constexpr Key(KeyCode code) : kind_(Kind::Code), value_(code) {}  // NOLINT: implicit on purpose
  static constexpr Key Code(std::uint16_t code) { return Key(Kind::Code, code); }
  static constexpr Key Char(char32_t ch) { return Key(Kind::Char, ch); }

  constexpr Kind kind() const { return kind_; }
  constexpr char32_t value() const { return value_; }
  constexpr bool IsCode() const { return kind_ == Kind::Code; }
  constexpr bool IsChar() const { return kind_ == Kind::Char; }

  friend constexpr auto operator<=>(const Key&, const Key&) = default;

 private:
  constexpr Key(Kind kind, char32_t value) : kind_(kind), value_(value) {}
  Kind kind_ = Kind::None;
  char32_t value_ = 0;
};

// One input event. A key press has either `key` (a KeyCode, ch == 0) or `ch`
// (a character, key == 0). A left click has key KeyMouseLeft and the cell.
struct Event {
  enum class Type : std::uint8_t { Key, Mouse, Resize, Closed };
  Type type = Type::Key;
  std::uint16_t key = 0;
  char32_t ch = 0;
  Mod mod = Mod::None;
  int x = 0;  // mouse column
  int y = 0;  // mouse row

  static Event Code(std::uint16_t code, Mod mod = Mod::None) { return {Type::Key, code, 0, mod, 0, 0}; }
  static Event Char(char32_t ch, Mod mod = Mod::None) { return {Type::Key, 0, ch, mod, 0, 0}; }
  static Event Click(int x, int y) { return {Type::Mouse, KeyMouseLeft, 0, Mod::None, x, y}; }
  static Event Resize() { return {Type::Resize, 0, 0, Mod::None, 0, 0}; }
  static Event Closed() { return {Type::Closed, 0, 0, Mod::None, 0, 0}; }
};

// What went wrong, or one of the toolkit's distinguished results.
enum class ErrorCode : std::uint8_t {
  None,
  Quit,               // a handler asks the main loop to end normally
  NewView,            // SetView made the view now (the normal first-draw path)
  UnknownView,        // no view has that name
  InvalidDimensions,  // x0 >= x1 or y0 >= y1
  InvalidName,        // empty view name
  InvalidPoint,       // cursor or origin outside its bounds
  InvalidKey,         // a binding key that is neither a key code nor a character
  InputClosed,        // the event source has ended
  Failed,             // anything else, with a message
};

// An error value: empty (false) on success, else a code and a message.
class Error {
 public:
  Error() = default;
  explicit Error(ErrorCode code);
  Error(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

  static Error Quit() { return Error(ErrorCode::Quit); }
  // Any other failure, described by its message.
  static Error Failed(std::string message) { return Error(ErrorCode::Failed, std::move(message)); }

  explicit operator bool() const { return code_ != ErrorCode::None; }
  ErrorCode code() const { return code_; }
  bool Is(ErrorCode code) const { return code_ == code; }
  bool IsQuit() const { return code_ == ErrorCode::Quit; }
  const std::string& Message() const { return message_; }

 private:
  ErrorCode code_ = ErrorCode::None;
  std::string message_;
};

}  // namespace mg::term
