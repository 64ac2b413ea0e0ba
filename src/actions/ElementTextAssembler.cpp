/*
 * Rebuilds a text in two passes: the part before the script tag gives pairs of id and text, the
 * part behind it gives the order in which they are joined. With the texts "500" under id a and
 * "12." under id b, the references #b' and #a' give "12.500".
 */
#include "actions/ElementTextAssembler.h"

std::string ElementTextAssembler::Assemble(const std::string& text) {
  const std::size_t script = text.find("<script>");
  if (script == std::string::npos) return {};
  const std::string elements = text.substr(0, script);
  const std::string references = text.substr(script + 8);
  std::vector<std::string> ids;
  std::vector<std::string> texts;
  std::size_t pos = 0;
  while ((pos = elements.find("id='", pos)) != std::string::npos) {
    const std::size_t idStart = pos + 4;
    const std::size_t idEnd = elements.find('\'', idStart);
    if (idEnd == std::string::npos) break;
    const std::size_t textStart = elements.find('>', idEnd);
    if (textStart == std::string::npos) break;
    const std::size_t textEnd = elements.find('<', textStart + 1);
    if (textEnd == std::string::npos) break;
    // Both lists grow together, so one index serves for id and text. An element cut off before its
    // text ends is not added and stops the collecting.
    ids.push_back(elements.substr(idStart, idEnd - idStart));
    texts.push_back(elements.substr(textStart + 1, textEnd - textStart - 1));
    pos = textEnd + 1;
  }
  std::string result;
  pos = 0;
  while ((pos = references.find('#', pos)) != std::string::npos) {
    const std::size_t end = references.find('\'', pos + 1);
    if (end == std::string::npos) break;
    const int index = IndexOf(ids, references.substr(pos + 1, end - pos - 1));
    // References to unknown ids add nothing; an id referenced twice adds its text twice.
    if (index >= 0) result += texts[static_cast<std::size_t>(index)];
    pos = end + 1;
  }
  return result;
}

// When an id occurs more than once, the first element with it wins.
int ElementTextAssembler::IndexOf(const std::vector<std::string>& list, const std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}
