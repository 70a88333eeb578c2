#pragma once
// Error values that remember where they were made: a message with the call
// stack of its creation, or an existing error wrapped with a message and the
// stack of the wrapping. An empty Error means "no error".
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace mg::errors {

// One captured return address. Its source position is looked up at the
// address minus one so that it names the line of the call.
struct Frame {
  std::uintptr_t pc = 0;
};
// Captured frames, innermost first (at most 32).
using StackTrace = std::vector<Frame>;

class Error {
 public:
  enum class Kind { Fundamental, WithMessage, WithStack };

  Error() = default;  // the empty error
  explicit operator bool() const { return node_ != nullptr; }
  bool empty() const { return node_ == nullptr; }

  // Message text: fundamental -> msg; withMessage -> msg ": " cause;
  // withStack -> the wrapped error's text. Empty error -> "".
  std::string Message() const;
  Kind kind() const;
  // The next error in the chain (withMessage/withStack), empty otherwise.
  Error CauseOf() const;
  // Copy of the captured frames (fundamental and withStack), empty otherwise.
  StackTrace Stack() const;

  struct Node;
  explicit Error(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  const Node* node() const { return node_.get(); }

 private:
  std::shared_ptr<const Node> node_;
};

struct Error::Node {
  Kind kind;
  std::string msg;        // fundamental, withMessage
  Error cause;            // withMessage, withStack (the wrapped error)
  StackTrace stack;       // fundamental, withStack
};

// A message with the caller's stack.
Error New(const std::string& message);
// Empty for an empty err; otherwise withStack(withMessage(err, message)).
Error Wrap(const Error& err, const std::string& message);
// Empty for an empty err; otherwise err with the caller's stack.
Error WithStack(const Error& err);
// The innermost cause.
Error Cause(const Error& err);

// Text forms. verb is one of 's', 'v', 'q', 'd', 'n'; plus is the '+' flag.
std::string Format(const Error& err, char verb, bool plus = false);
std::string FormatFrame(const Frame& f, char verb, bool plus = false);
std::string FormatStack(const StackTrace& st, char verb, bool plus = false, bool sharp = false);

// The calling thread's stack, innermost first, as one printable text
// (used for the call-stack part of error-file records).
std::string CurrentStackText(int skip = 0);

// A text in double quotes with Go-style escapes (\" \\ \n \t \xNN ...); the
// %q form of a message.
std::string Quote(std::string_view s);

}  // namespace mg::errors

// fmt support: "{}" and "{:v}" give the message, "{:s}" the same, "{:+v}" the
// detailed form with stack frames, "{:q}" the quoted form.
template <>
struct fmt::formatter<mg::errors::Error> {
  char verb = 'v';
  bool plus = false;
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    if (it != ctx.end() && *it == '+') {
      plus = true;
      ++it;
    }
    if (it != ctx.end() && *it != '}') verb = *it++;
    return it;
  }
  template <typename FormatContext>
  auto format(const mg::errors::Error& e, FormatContext& ctx) const {
    auto s = mg::errors::Format(e, verb, plus);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
