#pragma once
// A top-level command over CLI11 with flags the way this tool needs them:
// long names with optional one-letter short forms, a kind per flag (text,
// boolean, integer, ...), a registered default shown only in the help, a
// "was it given" test, and typed getters that read the given value by name.
// Values are kept as the texts that were given and parsed by the getter of
// the flag's kind; the parser rejects a value of the wrong kind up front.
#include <array>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/errors/errors.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace mg::flagmerge {

// Kinds of flag values.
enum class Kind { Uint, Int, Text, Bool, Float64, IP, TextList, IntList, BoolList, UintList, IPList };

// The kind's name as the help shows it (TEXT, INT, BOOLEAN ...).
const char* KindName(Kind k);

// An IPv4 or IPv6 address, kept as 16 bytes (IPv4 in its IPv6-mapped form).
struct IP {
  std::array<uint8_t, 16> bytes{};
  bool operator==(const IP&) const = default;
  // The usual text form: dotted quad for IPv4, RFC 5952 for IPv6.
  std::string String() const;
};

// Parsers of one value text of each kind; they return an error for a text
// that is not of the kind. Integers accept a 0x/0o/0b/0 base prefix.
errors::Error ParseInt(const std::string& s, int64_t& out);
errors::Error ParseUint(const std::string& s, uint64_t& out);
errors::Error ParseBool(const std::string& s, bool& out);
errors::Error ParseFloat64(const std::string& s, double& out);
errors::Error ParseIP(const std::string& s, IP& out);

// One registered flag.
struct Flag {
  std::string name;       // long name, without dashes
  char shorthand = 0;     // one-letter short form, 0 for none
  Kind kind = Kind::Text;
  std::string defValue;   // registered default as text ("" for none)
  std::string usage;      // help text
  bool secret = false;    // its values are wiped from the process's arguments
  CLI::Option* opt = nullptr;
};

class Command {
 public:
  // use: the command's name in the usage line; short/long: its descriptions
  // (the help shows the long one).
  Command(std::string use, std::string shortDesc, std::string longDesc);
  ~Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Registers a flag; shorthand 0 means none. A list's default is its
  // elements joined with ",".
  void AddFlag(const std::string& name, char shorthand, Kind kind, const std::string& defValue,
               const std::string& usage);

  // Marks a registered flag as secret (a password): Execute(argc, argv)
  // wipes the values given to it from the process's own argument texts.
  void SetSecret(const std::string& name);

  // Called after a successful parse (help not asked for), in registration
  // order, before the run function. A non-zero result ends the run with it.
  void OnInitialize(std::function<int()> init);
  // The run function, given the positional arguments; its result is the
  // exit status.
  void SetRun(std::function<int(const std::vector<std::string>&)> run);

  // Parses args (without the program's name) and runs. Help goes to out
  // (status 0); a parse failure writes the parser's error line and the
  // usage to err (status 1).
  int Execute(const std::vector<std::string>& args);
  int Execute(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
  // The same with the process's arguments as main received them (argv[0]
  // the program's name). Once they are copied for the parser, the values of
  // the secret flags are overwritten in place, as the MySQL client does with
  // its password: the first character becomes 'x', the rest NUL bytes, so
  // the process list (/proc/<pid>/cmdline, ps) no longer shows them.
  int Execute(int argc, char** argv);

  // The flag registered under a long name, or nullptr.
  const Flag* Lookup(const std::string& name) const;
  // Whether the flag was given on the command line (false for unknown names).
  bool Changed(const std::string& name) const;
  // The texts given for a flag, in order ("" items for an empty value).
  std::vector<std::string> Values(const std::string& name) const;

  // Typed getters by long name. They fail when no flag has that name or when
  // it was registered with another kind; otherwise they give the given value
  // (the last one for a flag given several times; every element for lists),
  // or the registered default when the flag was not given.
  errors::Error GetUint(const std::string& name, uint64_t& out) const;
  errors::Error GetInt(const std::string& name, int64_t& out) const;
  errors::Error GetText(const std::string& name, std::string& out) const;
  errors::Error GetBool(const std::string& name, bool& out) const;
  errors::Error GetFloat64(const std::string& name, double& out) const;
  errors::Error GetIP(const std::string& name, IP& out) const;
  errors::Error GetTextList(const std::string& name, std::vector<std::string>& out) const;
  errors::Error GetIntList(const std::string& name, std::vector<int64_t>& out) const;
  errors::Error GetBoolList(const std::string& name, std::vector<bool>& out) const;
  errors::Error GetUintList(const std::string& name, std::vector<uint64_t>& out) const;
  errors::Error GetIPList(const std::string& name, std::vector<IP>& out) const;

  // The help text: the long description, an empty line, the usage text.
  std::string Help() const;
  // The usage text: the use line and the list of flags.
  std::string Usage() const;

  const std::string& Use() const { return use_; }
  const std::string& Short() const { return short_; }
  const std::string& Long() const { return long_; }

 private:
  errors::Error typed(const std::string& name, Kind kind, std::vector<std::string>& texts) const;
  std::vector<std::string> normalise(const std::vector<std::string>& args) const;
  // The flag with that one-letter short form, or nullptr.
  const Flag* byShorthand(char c) const;
  // Wipes the values of the secret flags in argv[1..], read the way the
  // parser reads them.
  void wipeSecrets(int argc, char** argv) const;

  std::string use_, short_, long_;
  std::unique_ptr<CLI::App> app_;
  std::vector<std::unique_ptr<Flag>> flags_;
  std::vector<std::string> positionals_;
  std::vector<std::function<int()>> inits_;
  std::function<int(const std::vector<std::string>&)> run_;
};

}  // namespace mg::flagmerge
