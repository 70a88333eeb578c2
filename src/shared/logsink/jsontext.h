#pragma once
// JSON text as the log facade and AsString write it: <, > and & inside texts
// escaped as \u003c, \u003e, \u0026, and the empty text for a value JSON
// cannot represent (not-a-number, the infinities).
#include <cmath>
#include <exception>
#include <string>

namespace mg::logsink {

template <typename Json>
bool HasNonFinite(const Json& v) {
  if (v.is_number_float()) return !std::isfinite(v.template get<double>());
  if (v.is_structured()) {
    for (const auto& e : v) {
      if (HasNonFinite(e)) return true;
    }
  }
  return false;
}

// indent < 0: compact; otherwise that many blanks per level.
template <typename Json>
std::string EncodeJSON(const Json& value, int indent) {
  if (HasNonFinite(value)) return {};
  std::string text;
  try {
    text = value.dump(indent, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return {};
  }
  // <, > and & can only stand inside JSON strings, so replacing them over the
  // whole text escapes exactly those inside texts.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace mg::logsink
