#pragma once
// The emitter's line accumulator. A line is a row of cells; every cell is
// written followed by one TAB (so a line of n cells ends with a TAB). The
// external formatters turn the cells into aligned Go afterwards.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mg::generate {

// The cell terminator.
inline constexpr char kInterval = '\t';

class PrintAtom {
 public:
  // Appends one line: each cell followed by a TAB, in order.
  void Add(std::initializer_list<std::string_view> cells);
  // The lines added so far, in order.
  const std::vector<std::string>& Generates() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace mg::generate
