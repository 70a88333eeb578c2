#pragma once
// Copying a flag's value into a configuration value, only when the flag was
// given on the command line: a registered default never reaches the
// configuration.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "shared/errors/errors.h"
#include "shared/flagmerge/flagset.h"

namespace mg::flagmerge {

namespace detail {
template <typename T>
struct FlagType : std::false_type {};
template <> struct FlagType<uint64_t> : std::true_type { static constexpr const char* name = "uint64"; };
template <> struct FlagType<int64_t> : std::true_type { static constexpr const char* name = "int64"; };
template <> struct FlagType<std::string> : std::true_type { static constexpr const char* name = "string"; };
template <> struct FlagType<bool> : std::true_type { static constexpr const char* name = "bool"; };
template <> struct FlagType<double> : std::true_type { static constexpr const char* name = "float64"; };
template <> struct FlagType<IP> : std::true_type { static constexpr const char* name = "IP"; };
template <> struct FlagType<std::vector<std::string>> : std::true_type { static constexpr const char* name = "[]string"; };
template <> struct FlagType<std::vector<int64_t>> : std::true_type { static constexpr const char* name = "[]int64"; };
template <> struct FlagType<std::vector<bool>> : std::true_type { static constexpr const char* name = "[]bool"; };
template <> struct FlagType<std::vector<uint64_t>> : std::true_type { static constexpr const char* name = "[]uint64"; };
template <> struct FlagType<std::vector<IP>> : std::true_type { static constexpr const char* name = "[]IP"; };

inline errors::Error get(const Command& c, const std::string& k, uint64_t& v) { return c.GetUint(k, v); }
inline errors::Error get(const Command& c, const std::string& k, int64_t& v) { return c.GetInt(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::string& v) { return c.GetText(k, v); }
inline errors::Error get(const Command& c, const std::string& k, bool& v) { return c.GetBool(k, v); }
inline errors::Error get(const Command& c, const std::string& k, double& v) { return c.GetFloat64(k, v); }
inline errors::Error get(const Command& c, const std::string& k, IP& v) { return c.GetIP(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::vector<std::string>& v) { return c.GetTextList(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::vector<int64_t>& v) { return c.GetIntList(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::vector<bool>& v) { return c.GetBoolList(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::vector<uint64_t>& v) { return c.GetUintList(k, v); }
inline errors::Error get(const Command& c, const std::string& k, std::vector<IP>& v) { return c.GetIPList(k, v); }
}  // namespace detail

// When the flag `key` of `cmd` was given, reads it with the getter of the
// variable's kind and stores it in *value. Nothing to do (flag not given, no
// such flag, or a variable of a kind no getter reads) gives no error; a
// getter failure (the flag has another kind) is returned and *value is kept.
// A null pointer gives "req type not a pointer:<type>".
template <typename T>
errors::Error IfReplace(const Command& cmd, const std::string& key, T* value) {
  if (value == nullptr) {
    if constexpr (detail::FlagType<T>::value) {
      return errors::New(fmt::format("req type not a pointer:{}", detail::FlagType<T>::name));
    } else {
      return errors::New("req type not a pointer:<nil>");
    }
  }
  if (!cmd.Changed(key)) return {};
  if constexpr (detail::FlagType<T>::value) {
    T read{};
    if (auto err = detail::get(cmd, key, read)) return err;
    *value = std::move(read);
  }
  return {};
}

}  // namespace mg::flagmerge
