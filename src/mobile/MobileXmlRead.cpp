#include "mobile/MobileXmlRead.h"

bool EnterPath(XmlDocument& doc, std::initializer_list<std::string_view> path) {
  const XmlDocument::Pos saved = doc.SavePos();
  bool first = true;
  for (std::string_view name : path) {
    if (!first && !doc.IntoElem()) {
      doc.RestorePos(saved);
      return false;
    }
    first = false;
    doc.ResetMainPos();
    if (!doc.FindElem(name)) {
      doc.RestorePos(saved);
      return false;
    }
  }
  if (!doc.IntoElem()) {
    doc.RestorePos(saved);
    return false;
  }
  doc.ResetMainPos();
  return true;
}

std::string PathAttrib(XmlDocument& doc, std::initializer_list<std::string_view> path, std::string_view attribute) {
  const XmlDocument::Pos saved = doc.SavePos();
  std::string value;
  bool found = true;
  bool first = true;
  for (std::string_view name : path) {
    if (!first && !doc.IntoElem()) {
      found = false;
      break;
    }
    first = false;
    doc.ResetMainPos();
    if (!doc.FindElem(name)) {
      found = false;
      break;
    }
  }
  if (found) value = doc.GetAttrib(attribute);
  doc.RestorePos(saved);
  return value;
}
