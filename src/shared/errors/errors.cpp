/*
 * Builds and prints chained error values whose creation sites are recorded as return addresses.
 * New, Wrap and WithStack capture the caller's frames through callers() and link immutable nodes
 * through make(), so copies of an Error share one chain. Message, Cause and Format walk that chain
 * through each node's cause. Frames are resolved to names and source positions only when printed,
 * by resolve() in FormatFrame and CurrentStackText.
 */
#include "shared/errors/errors.h"

#include <boost/stacktrace.hpp>
#include <fmt/format.h>

namespace mg::errors {
namespace {

// Caps each capture at 32 frames; frames of a deeper stack beyond that are not kept.
constexpr std::size_t kMaxFrames = 32;

// Records the return addresses of the calling thread, innermost first,
// skipping this function and `skip` further frames above it.
[[gnu::noinline]] StackTrace callers(std::size_t skip) {
  // One more frame for callers() itself.
  boost::stacktrace::stacktrace st(skip + 1, kMaxFrames);
  StackTrace out;
  out.reserve(st.size());
  for (const auto& f : st) {
    out.push_back(Frame{reinterpret_cast<std::uintptr_t>(f.address())});
  }
  return out;
}

// Function name, source path and line of a frame, looked up at the return
// address minus one so that they name the call rather than the next line.
struct FrameInfo {
  std::string function;
  std::string file;
  std::size_t line = 0;
};

FrameInfo resolve(const Frame& f) {
  FrameInfo info;
  if (f.pc == 0) return info;
  boost::stacktrace::frame fr(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(f.pc - 1));
  info.function = fr.name();
  if (!info.function.empty()) {
    info.file = fr.source_file();
    info.line = fr.source_line();
  }
  return info;
}

// Keeps what follows the last '/', or the whole path when there is none; for example "src/a/b.cpp"
// gives "b.cpp".
std::string baseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every Error node is built here and never changed afterwards, which is why copies of an Error can
// share it.
Error make(Error::Kind kind, std::string msg, Error cause, StackTrace stack) {
  auto n = std::make_shared<Error::Node>();
  n->kind = kind;
  n->msg = std::move(msg);
  n->cause = std::move(cause);
  n->stack = std::move(stack);
  return Error(std::move(n));
}

}  // namespace

std::string Error::Message() const {
  if (!node_) return {};
  switch (node_->kind) {
    case Kind::Fundamental: return node_->msg;
    // Recurses down the chain: Wrap(New("eof"), "read") gives "read: eof", because the withStack
    // layer passes its cause's text through.
    case Kind::WithMessage: return node_->msg + ": " + node_->cause.Message();
    case Kind::WithStack: return node_->cause.Message();
  }
  return {};
}

// An empty error reports Fundamental, so the loop in Cause stops on it as well.
Error::Kind Error::kind() const { return node_ ? node_->kind : Kind::Fundamental; }

Error Error::CauseOf() const {
  if (!node_ || node_->kind == Kind::Fundamental) return {};
  return node_->cause;
}

StackTrace Error::Stack() const {
  if (!node_ || node_->kind == Kind::WithMessage) return {};
  return node_->stack;
}

// Each constructor skips its own frame, so the first captured frame is the
// function that called it.
[[gnu::noinline]] Error New(const std::string& message) {
  return make(Error::Kind::Fundamental, message, {}, callers(1));
}

// Builds two nodes: an inner withMessage without frames and an outer withStack holding the
// caller's frames.
[[gnu::noinline]] Error Wrap(const Error& err, const std::string& message) {
  if (!err) return {};
  Error inner = make(Error::Kind::WithMessage, message, err, {});
  return make(Error::Kind::WithStack, {}, std::move(inner), callers(1));
}

[[gnu::noinline]] Error WithStack(const Error& err) {
  if (!err) return {};
  return make(Error::Kind::WithStack, {}, err, callers(1));
}

// An empty err yields empty; otherwise the first fundamental node reached through CauseOf.
Error Cause(const Error& err) {
  Error cur = err;
  while (cur && cur.kind() != Error::Kind::Fundamental) cur = cur.CauseOf();
  return cur;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        // Other bytes below 0x20, and 0x7F, become \xNN in two lowercase hex digits; bytes of 0x80
        // and above are copied unchanged.
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\x{:02x}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string FormatFrame(const Frame& f, char verb, bool plus) {
  switch (verb) {
    case 's': {
      FrameInfo info = resolve(f);
      if (info.function.empty()) return "unknown";
      // With plus this is the full function name, then a line feed, a tab and the full path;
      // without plus, only the file's base name.
      if (plus) return info.function + "\n\t" + info.file;
      return baseName(info.file);
    }
    case 'd': return std::to_string(resolve(f).line);
    case 'n': {
      std::string name = resolve(f).function;
      auto slash = name.rfind('/');
      if (slash != std::string::npos) name = name.substr(slash + 1);
      // Drops everything up to the last '/' and then everything up to the first '.'; for example
      // "a/b.c" gives "c".
      auto dot = name.find('.');
      if (dot != std::string::npos) name = name.substr(dot + 1);
      return name;
    }
    case 'v': return FormatFrame(f, 's', plus) + ":" + FormatFrame(f, 'd');
    default: return {};
  }
}

std::string FormatStack(const StackTrace& st, char verb, bool plus, bool sharp) {
  // The checks run in order: '#v' lists raw hex addresses, '+v' puts one frame per line with each
  // line break before its frame, and plain 's' or 'v' gives a space-separated list in brackets.
  if (verb == 'v' && sharp) {
    std::string out = "errors.StackTrace{";
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (i) out += ", ";
      out += fmt::format("0x{:x}", st[i].pc);
    }
    return out + "}";
  }
  if (verb == 'v' && plus) {
    std::string out;
    for (const auto& f : st) {
      out += '\n';
      out += FormatFrame(f, 'v', true);
    }
    return out;
  }
  if (verb == 's' || verb == 'v') {
    std::string out = "[";
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (i) out += ' ';
      out += FormatFrame(st[i], verb);
    }
    return out + "]";
  }
  return {};
}

std::string Format(const Error& err, char verb, bool plus) {
  const Error::Node* n = err.node();
  // An empty error prints "<nil>" only for 's' and 'v'; other verbs give "".
  if (!n) return (verb == 's' || verb == 'v') ? "<nil>" : std::string();
  switch (verb) {
    case 'v':
      // The recursion prints the innermost message first. Each withStack layer's frames follow its
      // cause's text, and each wrapping message comes after them on its own line.
      if (plus) {
        switch (n->kind) {
          case Error::Kind::Fundamental: return n->msg + FormatStack(n->stack, 'v', true);
          case Error::Kind::WithStack:
            return Format(n->cause, 'v', true) + FormatStack(n->stack, 'v', true);
          case Error::Kind::WithMessage: return Format(n->cause, 'v', true) + "\n" + n->msg;
        }
      }
      return err.Message();
    case 's': return err.Message();
    case 'q':
      if (n->kind == Error::Kind::WithMessage) return err.Message();
      return Quote(err.Message());
    default: return {};
  }
}

std::string CurrentStackText(int skip) {
  // A negative skip counts as 0; the added 1 leaves out this function's own frame.
  StackTrace st = callers(static_cast<std::size_t>(skip < 0 ? 0 : skip) + 1);
  std::string out;
  for (const auto& f : st) {
    FrameInfo info = resolve(f);
    // A frame whose name does not resolve is shown by its hex address, and its file as "unknown".
    out += info.function.empty() ? fmt::format("0x{:x}", f.pc) : info.function;
    out += "\n\t";
    out += info.file.empty() ? "unknown" : info.file;
    out += ':';
    out += std::to_string(info.line);
    out += '\n';
  }
  return out;
}

}  // namespace mg::errors
