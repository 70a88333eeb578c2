/*
 * Replaces each $name$ in a template with its value from vars, copies other text unchanged, and
 * stops the run on a malformed template.
 */
#include "data/view/generate/fill.h"

#include "shared/errors/fatal.h"

namespace mg::generate {

std::string Fill(std::string_view name, std::string_view text, const Vars& vars) {
  std::string out;
  out.reserve(text.size() + 64);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('$', pos);
    if (open == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, open - pos));
    // The next '$' always closes the key, so "a$x$b" with x="1" gives "a1b".
    size_t close = text.find('$', open + 1);
    if (close == std::string_view::npos) {
      fatal::Stop("template: " + std::string(name) + ": unclosed \"$\"");
    }
    std::string_view key = text.substr(open + 1, close - open - 1);
    // "$$" has an empty key and writes one '$'.
    if (key.empty()) {
      out.push_back('$');
    } else {
      auto it = vars.find(key);
      if (it == vars.end()) {
        fatal::Stop("template: " + std::string(name) + ": no value for \"" + std::string(key) + "\"");
      }
      out.append(it->second);
    }
    // A '$' inside an inserted value is never scanned again.
    pos = close + 1;
  }
  return out;
}

}  // namespace mg::generate
