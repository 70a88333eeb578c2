/*
 * Joins cells into one stored line, each followed by a TAB.
 */
#include "data/view/generate/printatom.h"

namespace mg::generate {

void PrintAtom::Add(std::initializer_list<std::string_view> cells) {
  size_t size = 0;
  // One extra byte per cell for its TAB: cells "a" and "bc" reserve 5.
  for (std::string_view c : cells) size += c.size() + 1;
  std::string line;
  line.reserve(size);
  for (std::string_view c : cells) {
    line.append(c);
    line.push_back(kInterval);
  }
  lines_.push_back(std::move(line));
}

}  // namespace mg::generate
