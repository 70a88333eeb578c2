/*
 * Splits a connection string of the form user:password@tcp(host:port)/database?params and masks
 * its password. findAddress test-parses each "@tcp(" with parseAddress, from the last one
 * backwards, so the parser and the mask agree on where the password ends even when it holds
 * "@tcp(". ParseMySQLDSN then reads parameters after the last "?", the user and password before
 * the address, and the address itself.
 */
#include "platform/sqldb/mysqldsn.h"

#include <charconv>
#include <optional>

namespace mg::sqldb {
namespace {

constexpr std::string_view kAddrStart = "@tcp(";

// Parses "tcp(host:port)/database" at the front of `rest` (which starts after
// the "@"). The host is everything up to the last ":" inside the parentheses,
// so a bracketed IPv6 address works too.
bool parseAddress(std::string_view rest, MySQLDSN& out) {
  if (rest.substr(0, 4) != "tcp(") return false;
  rest.remove_prefix(4);
  const size_t close = rest.find(")/");
  if (close == std::string_view::npos) return false;
  std::string_view addr = rest.substr(0, close);
  const size_t colon = addr.rfind(':');
  // colon == 0 means an empty host, so "tcp(:3306)/db" is rejected.
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view portText = addr.substr(colon + 1);
  unsigned port = 0;
  auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // The whole port text must be digits up to 65535: "h:33a" stops at "a" and fails, and an empty
  // port fails through ec.
  if (ec != std::errc() || ptr != portText.data() + portText.size() || port > 65535) return false;
  std::string host(addr.substr(0, colon));
  // E.g. "[::1]:3306" gives host "::1", since the last colon was taken as the port separator.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  out.host = std::move(host);
  out.port = port;
  out.database = std::string(rest.substr(close + 2));
  return true;
}

// Position of the "@" that starts the address: the last "@tcp(" whose
// remainder is a well-formed address.
std::optional<size_t> findAddress(std::string_view dsn) {
  size_t pos = dsn.rfind(kAddrStart);
  while (pos != std::string_view::npos) {
    MySQLDSN probe;
    if (parseAddress(dsn.substr(pos + 1), probe)) return pos;
    if (pos == 0) break;
    // Searching from pos - 1 finds the next earlier candidate; the check above stops at zero,
    // where pos - 1 would wrap around.
    pos = dsn.rfind(kAddrStart, pos - 1);
  }
  return std::nullopt;
}

}  // namespace

errors::Error ParseMySQLDSN(std::string_view dsn, MySQLDSN& out) {
  out = MySQLDSN{};
  // Parameters never hold "?", so the last one starts them even when the
  // database name has one.
  std::string_view main = dsn;
  const auto at = findAddress(dsn);
  const size_t q = dsn.rfind('?');
  if (!at) return errors::New("invalid connection string: missing address user:password@tcp(host:port)/database");
  // A "?" at or before the address belongs to the user or password, so parameters are read only
  // when the last "?" follows it; "u:p?x@tcp(h:1)/db" has none.
  if (q != std::string_view::npos && q > *at) {
    main = dsn.substr(0, q);
    std::string_view params = dsn.substr(q + 1);
    while (!params.empty()) {
      const size_t amp = params.find('&');
      std::string_view kv = params.substr(0, amp);
      if (!kv.empty()) {
        const size_t eq = kv.find('=');
        if (eq == std::string_view::npos) {
          // A key without "=" is kept with an empty value; a repeated key keeps its last value.
          out.params[std::string(kv)] = "";
        } else {
          out.params[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
        }
      }
      if (amp == std::string_view::npos) break;
      params.remove_prefix(amp + 1);
    }
  }
  std::string_view userinfo = main.substr(0, *at);
  // The first ":" splits user from password, so a password may hold ":" but a user name cannot.
  const size_t colon = userinfo.find(':');
  if (colon == std::string_view::npos) {
    out.user = std::string(userinfo);
  } else {
    out.user = std::string(userinfo.substr(0, colon));
    out.password = std::string(userinfo.substr(colon + 1));
  }
  if (!parseAddress(main.substr(*at + 1), out)) {
    return errors::New("invalid connection string: malformed address");
  }
  return {};
}

std::string MaskMySQLDSN(std::string_view dsn) {
  size_t at;
  if (auto addr = findAddress(dsn)) {
    at = *addr;
  } else {
    at = dsn.rfind('@');
    if (at == std::string_view::npos) return std::string(dsn);
  }
  const size_t colon = dsn.find(':');
  // E.g. "u:secret@tcp(h:1)/d" becomes "u:@tcp(h:1)/d"; a first ":" after the "@" means no
  // password.
  if (colon == std::string_view::npos || colon > at) return std::string(dsn);
  std::string masked(dsn.substr(0, colon + 1));
  masked += dsn.substr(at);
  return masked;
}

}  // namespace mg::sqldb
