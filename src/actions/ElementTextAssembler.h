#pragma once
// ElementTextAssembler: puts together a text that a page scatters over
// elements named by id and orders through references ("#id'") in a script
// behind them. Pure text work, any thread, no state; nothing calls it yet.
#include <string>
#include <vector>

class ElementTextAssembler {
 public:
  // The texts of the referenced elements in the order of the references;
  // empty without "<script>".
  static std::string Assemble(const std::string& text);
  // Index of the first entry equal to text (case-sensitive), or -1.
  static int IndexOf(const std::vector<std::string>& list, const std::string& text);
};
