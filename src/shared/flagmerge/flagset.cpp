/*
 * Registers typed flags on a CLI11 command, parses the command line and reads the values back by
 * name. AddFlag creates a Flag and its CLI11 option with the kind's help name, repeat policy and a
 * validator built on the Parse functions. Execute rewrites the arguments with normalise, reverses
 * them and parses, then runs the initialisers and the run function; Execute(argc, argv) copies
 * argv before wipeSecrets overwrites secret values in place. The getters go through typed, which
 * yields the given texts or the registered default text, and then turn them into values with the
 * same Parse functions.
 */
#include "shared/flagmerge/flagset.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shared/logsink/console.h"

namespace mg::flagmerge {
namespace {

// True for the five list kinds; AddFlag gives these a comma delimiter and keeps every occurrence,
// and typed splits their default at commas.
bool isList(Kind k) {
  return k == Kind::TextList || k == Kind::IntList || k == Kind::BoolList || k == Kind::UintList ||
         k == Kind::IPList;
}

// The kind of one element: the kind itself for scalars.
Kind elementKind(Kind k) {
  switch (k) {
    case Kind::TextList: return Kind::Text;
    case Kind::IntList: return Kind::Int;
    case Kind::BoolList: return Kind::Bool;
    case Kind::UintList: return Kind::Uint;
    case Kind::IPList: return Kind::IP;
    default: return k;
  }
}

// Checks that one value text is of the element kind; "" when it is.
std::string checkValue(Kind k, const std::string& s) {
  // An empty err means the text parsed; the parsed value itself is discarded, only the message
  // matters.
  errors::Error err;
  switch (elementKind(k)) {
    case Kind::Int: { int64_t v; err = ParseInt(s, v); break; }
    case Kind::Uint: { uint64_t v; err = ParseUint(s, v); break; }
    case Kind::Bool: { bool v; err = ParseBool(s, v); break; }
    case Kind::Float64: { double v; err = ParseFloat64(s, v); break; }
    case Kind::IP: { IP v; err = ParseIP(s, v); break; }
    default: break;
  }
  // CLI11 treats a non-empty string returned by a validator as the error message, so "" accepts
  // the text; text kinds fall to the default case and are always accepted.
  return err ? err.Message() : std::string();
}

// Splits a list default at commas ("" gives no element).
std::vector<std::string> splitDefault(const std::string& s) {
  std::vector<std::string> out;
  // Each comma starts a new element, so "a,,b" gives {"a", "", "b"} and "a," gives {"a", ""}.
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Whether a registered default is worth showing in the help.
bool showDefault(const Flag& f) {
  // Hides "", "0" and "false", so a zero or false default is not printed after the flag's kind in
  // the help.
  return !f.defValue.empty() && f.defValue != "0" && f.defValue != "false";
}

// Digits of an integer text with its base prefix taken off (0x, 0o, 0b, or a
// leading 0 for octal).
std::pair<std::string_view, int> baseOf(std::string_view s) {
  // Needs at least one digit after a two-letter prefix: "0x1f" gives ("1f", 16), while "0x" falls
  // through to the octal case as ("x", 8) and then fails to parse.
  if (s.size() > 2 && s[0] == '0') {
    char p = s[1];
    if (p == 'x' || p == 'X') return {s.substr(2), 16};
    if (p == 'o' || p == 'O') return {s.substr(2), 8};
    if (p == 'b' || p == 'B') return {s.substr(2), 2};
  }
  // A leading 0 means octal ("010" is 8); a lone "0" is one character and stays decimal.
  if (s.size() > 1 && s[0] == '0') return {s.substr(1), 8};
  return {s, 10};
}

// Succeeds only when the whole digit text is consumed and fits T; an empty text, a sign for an
// unsigned T, a stray character or an overflow all give false.
template <typename T>
bool parseDigits(std::string_view digits, int base, T& out) {
  if (digits.empty()) return false;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, base);
  return ec == std::errc() && ptr == digits.data() + digits.size();
}

// The help layout: the parser's own, with every flag's kind and any default
// worth showing after its names, and no description (Help adds it).
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    return make_usage(app, name) + make_groups(app, mode);
  }
  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [OPTIONS] [args...]\n";
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    std::string out;
    // With the type name and default set by AddFlag this yields, for example, " INT=5" after the
    // option's names.
    if (!opt->get_type_name().empty()) out += " " + opt->get_type_name();
    if (!opt->get_default_str().empty()) out += "=" + opt->get_default_str();
    return out;
  }
};

}  // namespace

// The list names end in ",..." because a list flag takes its elements comma-separated.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Uint: return "UINT";
    case Kind::Int: return "INT";
    case Kind::Text: return "TEXT";
    case Kind::Bool: return "BOOLEAN";
    case Kind::Float64: return "FLOAT";
    case Kind::IP: return "IP";
    case Kind::TextList: return "TEXT,...";
    case Kind::IntList: return "INT,...";
    case Kind::BoolList: return "BOOLEAN,...";
    case Kind::UintList: return "UINT,...";
    case Kind::IPList: return "IP,...";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string IP::String() const {
  static constexpr uint8_t kV4Prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  char buf[INET6_ADDRSTRLEN] = {};
  if (std::equal(std::begin(kV4Prefix), std::end(kV4Prefix), bytes.begin())) {
    inet_ntop(AF_INET, bytes.data() + 12, buf, sizeof buf);
  } else {
    inet_ntop(AF_INET6, bytes.data(), buf, sizeof buf);
  }
  return buf;
}

errors::Error ParseInt(const std::string& s, int64_t& out) {
  std::string_view v = s;
  bool neg = false;
  // The sign is taken before the base prefix, so "-0x10" reads as -16, while "0x-5" is refused.
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    neg = v[0] == '-';
    v.remove_prefix(1);
  }
  auto [digits, base] = baseOf(v);
  uint64_t mag = 0;
  // The magnitude may reach 2^63 only when negative: "-9223372036854775808" gives mag 2^63, and 0
  // - mag wraps to the same bit pattern, which converts to INT64_MIN.
  const uint64_t limit = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  if (!parseDigits(digits, base, mag) || mag > limit) {
    return errors::New(fmt::format("invalid INT value \"{}\"", s));
  }
  out = neg ? int64_t(0 - mag) : int64_t(mag);
  return {};
}

errors::Error ParseUint(const std::string& s, uint64_t& out) {
  // No sign is accepted: from_chars on an unsigned type refuses both "-1" and "+1".
  auto [digits, base] = baseOf(s);
  uint64_t v = 0;
  if (!parseDigits(digits, base, v)) return errors::New(fmt::format("invalid UINT value \"{}\"", s));
  out = v;
  return {};
}

errors::Error ParseBool(const std::string& s, bool& out) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") {
    out = true;
    return {};
  }
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False") {
    out = false;
    return {};
  }
  return errors::New(fmt::format("invalid BOOLEAN value \"{}\"", s));
}

errors::Error ParseFloat64(const std::string& s, double& out) {
  // strtod would skip leading white space, so it is refused here to keep the whole text as the
  // number.
  if (s.empty() || s[0] == ' ' || s[0] == '\t' || s[0] == '\n') {
    return errors::New(fmt::format("invalid FLOAT value \"{}\"", s));
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text must be consumed ("1.5x" fails) and a result out of double's range (errno
  // ERANGE) is refused rather than kept.
  if (end != s.c_str() + s.size() || errno == ERANGE) {
    return errors::New(fmt::format("invalid FLOAT value \"{}\"", s));
  }
  out = v;
  return {};
}

errors::Error ParseIP(const std::string& s, IP& out) {
  IP ip;
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
    // An IPv4 address is stored in its mapped form (bytes 10 and 11 set to 0xff, the four address
    // bytes last), which String recognises and prints back as a dotted quad.
    ip.bytes[10] = 0xff;
    ip.bytes[11] = 0xff;
    std::memcpy(ip.bytes.data() + 12, &v4, 4);
  } else if (inet_pton(AF_INET6, s.c_str(), ip.bytes.data()) != 1) {
    return errors::New(fmt::format("invalid IP value \"{}\"", s));
  }
  out = ip;
  return {};
}

Command::Command(std::string use, std::string shortDesc, std::string longDesc)
    : use_(std::move(use)), short_(std::move(shortDesc)), long_(std::move(longDesc)),
      app_(std::make_unique<CLI::App>(long_, use_)) {
  // Help output is laid out by HelpFormatter, so the usage line and each flag's kind and default
  // come from it.
  app_->formatter(std::make_shared<HelpFormatter>());
  app_->set_help_flag("-h,--help", "help for " + use_);
  // Positional arguments are accepted and handed to the run function; an
  // unknown flag is still an error.
  app_->add_option("args", positionals_)->group("");
}

Command::~Command() = default;

void Command::AddFlag(const std::string& name, char shorthand, Kind kind, const std::string& defValue,
                      const std::string& usage) {
  auto flag = std::make_unique<Flag>();
  flag->name = name;
  flag->shorthand = shorthand;
  flag->kind = kind;
  flag->defValue = defValue;
  flag->usage = usage;
  std::string names = shorthand ? fmt::format("-{},--{}", shorthand, name) : "--" + name;
  // A boolean is a CLI11 flag and takes no separate value; every other kind takes one.
  CLI::Option* opt = kind == Kind::Bool ? app_->add_flag(names) : app_->add_option(names);
  opt->description(usage);
  opt->type_name(KindName(kind));
  if (showDefault(*flag)) opt->default_str(defValue);
  if (isList(kind)) {
    opt->delimiter(',');
    // TakeAll keeps every occurrence and every comma-separated element, so "--ids 1,2 --ids 3"
    // yields three texts.
    opt->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  } else if (kind != Kind::Bool) {
    // A scalar given twice keeps the last value instead of failing.
    opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  if (elementKind(kind) != Kind::Text) {
    // Values are checked while parsing, so a wrong-kind text fails Execute with the parser's error
    // and later getters can parse the stored texts.
    opt->check(CLI::Validator([kind](std::string& s) { return checkValue(kind, s); }, "", KindName(kind)));
  }
  // opt points into app_, which owns the option and lives as long as the Command.
  flag->opt = opt;
  flags_.push_back(std::move(flag));
}

void Command::SetSecret(const std::string& name) {
  for (auto& f : flags_) {
    // Marks every flag of that name; an unknown name changes nothing.
    if (f->name == name) f->secret = true;
  }
}

void Command::OnInitialize(std::function<int()> init) { inits_.push_back(std::move(init)); }

void Command::SetRun(std::function<int(const std::vector<std::string>&)> run) { run_ = std::move(run); }

int Command::Execute(const std::vector<std::string>& args) { return Execute(args, stdout, stderr); }

int Command::Execute(int argc, char** argv) {
  // The texts are copied before wipeSecrets, so the parser still sees the secret values; with argc
  // 0 the copy is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  wipeSecrets(argc, argv);
  return Execute(args);
}

int Command::Execute(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  positionals_.clear();
  // Resets positionals and every option's results, so a repeated Execute does not see a previous
  // call's values.
  app_->clear();
  std::vector<std::string> reversed = normalise(args);
  // CLI11's vector overload of parse expects the arguments in reverse order.
  std::reverse(reversed.begin(), reversed.end());
  try {
    app_->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // The help flag wins only over arguments that all parsed: CLI11 answers
    // the help flag before it complains about an unknown flag, but a flag
    // that cannot be parsed is an error wherever the help flag stands.
    if (app_->remaining_size() > 0) {
      // The leftover unknown arguments are reported as CLI11 reports extra arguments, with the
      // usage, and the help is not printed.
      std::fprintf(err, "Error: %s\n", console::Visible(CLI::ExtrasError(app_->remaining()).what()).c_str());
      std::fputs(Usage().c_str(), err);
      std::fflush(err);
      return 1;
    }
    std::fputs(Help().c_str(), out);
    std::fflush(out);
    return 0;
  } catch (const CLI::ParseError& e) {
    // The parser's message quotes the arguments as given.
    std::fprintf(err, "Error: %s\n", console::Visible(e.what()).c_str());
    std::fputs(Usage().c_str(), err);
    std::fflush(err);
    return 1;
  }
  // Initialisers run in registration order; the first non-zero status stops the rest and the run
  // function.
  for (auto& init : inits_) {
    if (int rc = init(); rc != 0) return rc;
  }
  // With no run function, a successful parse gives status 0.
  return run_ ? run_(positionals_) : 0;
}

// CLI11 refuses "--name=" (an empty value given with "=") and keeps the "="
// of "-x=value"; both mean a value here. Rewrites them as a name followed by
// the value, up to a "--" that ends the flags.
std::vector<std::string> Command::normalise(const std::vector<std::string>& args) const {
  std::vector<std::string> out;
  // A value is copied as it stands even when it looks like a flag, since the parser takes it
  // whole.
  bool valueNext = false;  // the previous argument was a flag waiting for its value
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (valueNext) {
      out.push_back(a);
      valueNext = false;
      continue;
    }
    if (a == "--") {
      // Copies "--" itself and everything after it unchanged.
      out.insert(out.end(), args.begin() + long(i), args.end());
      break;
    }
    const Flag* f = nullptr;
    std::string value;
    bool hasValue = false;
    if (a.rfind("--", 0) == 0) {
      size_t eq = a.find('=');
      // The long name ends at the first "="; an unknown name leaves f null and the argument is
      // passed through for the parser to refuse.
      f = Lookup(a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2));
      if (f && eq != std::string::npos) {
        hasValue = true;
        value = a.substr(eq + 1);
      }
      if (f && f->kind != Kind::Bool && !hasValue) valueNext = true;
      // "--name=" for a non-boolean becomes "--name" followed by "", an empty value.
      if (f && f->kind != Kind::Bool && hasValue && value.empty()) {
        out.push_back("--" + f->name);
        out.push_back("");
        continue;
      }
    } else if (a.size() >= 2 && a[0] == '-' && a[1] != '-') {
      f = byShorthand(a[1]);
      if (f && a.size() >= 3 && a[2] == '=') {
        if (f->kind == Kind::Bool) {
          // "-v=yes" for a boolean becomes "--verbose=yes"; for another kind, "-x=v" becomes "-x"
          // then "v".
          out.push_back("--" + f->name + "=" + a.substr(3));
        } else {
          out.push_back("-" + std::string(1, a[1]));
          out.push_back(a.substr(3));
        }
        continue;
      }
      // Only a bare "-x" waits for the next argument; "-xvalue" already holds its value.
      if (f && f->kind != Kind::Bool && a.size() == 2) valueNext = true;
    }
    out.push_back(a);
  }
  return out;
}

// With several flags on one letter the last registered wins, unlike Lookup, which returns the
// first flag of a name.
const Flag* Command::byShorthand(char c) const {
  const Flag* found = nullptr;
  for (const auto& f : flags_) {
    if (f->shorthand == c) found = f.get();
  }
  return found;
}

namespace {
// Overwrites a value in place: 'x' for its first character, NUL for the
// rest, so neither the value nor much of its length stays visible.
void wipe(char* value) {
  // An empty value is left as it is; otherwise the argument keeps its length in memory, only its
  // bytes change.
  if (*value == '\0') return;
  *value++ = 'x';
  while (*value != '\0') *value++ = '\0';
}
}  // namespace

// The arguments as the parser reads them: a flag that takes a value takes
// the rest of its argument ("--name=value", "-xvalue", "-x=value", also
// after other one-letter switches: "-gxvalue") or else the whole next
// argument, whatever it looks like; "--" ends the flags.
void Command::wipeSecrets(int argc, char** argv) const {
  // Set when a non-boolean flag ended its argument, so the next argument is its value, whatever it
  // looks like.
  const Flag* waiting = nullptr;  // takes the next argument as its value
  for (int i = 1; i < argc; ++i) {
    char* a = argv[i];
    if (waiting) {
      if (waiting->secret) wipe(a);
      waiting = nullptr;
      continue;
    }
    const std::string_view arg = a;
    if (arg == "--") break;
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      const Flag* f = Lookup(std::string(arg.substr(2, eq == std::string_view::npos ? eq : eq - 2)));
      // An unknown or boolean long flag takes nothing from the next argument.
      if (!f || f->kind == Kind::Bool) continue;
      if (eq == std::string_view::npos) {
        waiting = f;
      } else if (f->secret) {
        wipe(a + eq + 1);
      }
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') continue;
    // Boolean letters are skipped ("-gxvalue": g, then x takes "value"); the first letter that
    // takes a value ends the argument.
    for (size_t k = 1; k < arg.size(); ++k) {
      const Flag* f = byShorthand(arg[k]);
      if (!f) break;  // the parser refuses the argument
      if (f->kind == Kind::Bool) continue;
      // A value-taking letter at the end waits for the next argument, as "-x value".
      if (k + 1 == arg.size()) {
        waiting = f;
      } else if (f->secret) {
        wipe(a + k + 1);
      }
      break;
    }
  }
}

const Flag* Command::Lookup(const std::string& name) const {
  for (const auto& f : flags_) {
    if (f->name == name) return f.get();
  }
  return nullptr;
}

bool Command::Changed(const std::string& name) const {
  const Flag* f = Lookup(name);
  // Counts parsed occurrences, so a flag that was only registered with a default reads as not
  // given.
  return f && f->opt->count() > 0;
}

std::vector<std::string> Command::Values(const std::string& name) const {
  const Flag* f = Lookup(name);
  if (!f) return {};
  // Unknown names give an empty list; a known flag gives its raw texts as given, without the
  // default.
  return f->opt->results();
}

errors::Error Command::typed(const std::string& name, Kind kind, std::vector<std::string>& texts) const {
  const Flag* f = Lookup(name);
  if (!f) return errors::New(fmt::format("flag accessed but not defined: {}", name));
  if (f->kind != kind) {
    // For example, GetInt on a text flag fails with "trying to get INT value of flag of type
    // TEXT".
    return errors::New(fmt::format("trying to get {} value of flag of type {}", KindName(kind), KindName(f->kind)));
  }
  if (f->opt->count() > 0) {
    texts = f->opt->results();
    // A scalar keeps only its last given text, so the result always has exactly one element.
    if (!isList(kind)) texts = {texts.back()};
  } else {
    // An absent scalar gives its default text, possibly ""; an absent list gives its split
    // default, empty for "".
    texts = isList(kind) ? splitDefault(f->defValue) : std::vector<std::string>{f->defValue};
  }
  return {};
}

namespace {
// Reads one scalar of a kind through its parser; "" as an unset numeric
// default reads as zero.
template <typename T, typename P>
errors::Error scalar(const std::vector<std::string>& texts, T& out, P parse) {
  // texts always has one element here (see typed); an empty text reads as T{}: 0, false, 0.0 or
  // the all-zero IP.
  if (texts.front().empty()) {
    out = T{};
    return {};
  }
  return parse(texts.front(), out);
}

template <typename T, typename P>
errors::Error list(const std::vector<std::string>& texts, std::vector<T>& out, P parse) {
  // Parsed into a local first, so a failing element returns its error and leaves out as it was.
  std::vector<T> values;
  for (const auto& t : texts) {
    T v{};
    if (auto err = parse(t, v)) return err;
    values.push_back(v);
  }
  out = std::move(values);
  return {};
}
}  // namespace

errors::Error Command::GetUint(const std::string& name, uint64_t& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::Uint, t)) return err;
  return scalar(t, out, ParseUint);
}

errors::Error Command::GetInt(const std::string& name, int64_t& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::Int, t)) return err;
  return scalar(t, out, ParseInt);
}

errors::Error Command::GetText(const std::string& name, std::string& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::Text, t)) return err;
  // The text is used as is; an unset default gives "".
  out = t.front();
  return {};
}

errors::Error Command::GetBool(const std::string& name, bool& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::Bool, t)) return err;
  return scalar(t, out, ParseBool);
}

errors::Error Command::GetFloat64(const std::string& name, double& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::Float64, t)) return err;
  return scalar(t, out, ParseFloat64);
}

errors::Error Command::GetIP(const std::string& name, IP& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::IP, t)) return err;
  return scalar(t, out, ParseIP);
}

errors::Error Command::GetTextList(const std::string& name, std::vector<std::string>& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::TextList, t)) return err;
  // Texts need no parsing; an absent list with default "" gives an empty vector.
  out = std::move(t);
  return {};
}

errors::Error Command::GetIntList(const std::string& name, std::vector<int64_t>& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::IntList, t)) return err;
  return list(t, out, ParseInt);
}

errors::Error Command::GetBoolList(const std::string& name, std::vector<bool>& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::BoolList, t)) return err;
  // As in list: the first bad element fails the call and out is kept.
  std::vector<bool> values;
  for (const auto& s : t) {
    bool v = false;
    if (auto err = ParseBool(s, v)) return err;
    values.push_back(v);
  }
  out = std::move(values);
  return {};
}

errors::Error Command::GetUintList(const std::string& name, std::vector<uint64_t>& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::UintList, t)) return err;
  return list(t, out, ParseUint);
}

errors::Error Command::GetIPList(const std::string& name, std::vector<IP>& out) const {
  std::vector<std::string> t;
  if (auto err = typed(name, Kind::IPList, t)) return err;
  return list(t, out, ParseIP);
}

// The long description, a blank line, then HelpFormatter's usage line and flag list.
std::string Command::Help() const { return long_ + "\n\n" + Usage(); }

std::string Command::Usage() const { return app_->help(); }

}  // namespace mg::flagmerge
