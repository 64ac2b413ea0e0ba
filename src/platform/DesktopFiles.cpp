/*
 * Builds the texts that register a file type with the desktop and puts files under the user's data
 * folder. The text builders only return strings and touch no disk. InstallUserDataFile finds its
 * destination through TargetPath and writes only when the stored bytes differ; InstallUserDataCopy
 * reads a source file and hands its bytes to the same function. The changed flag tells a caller
 * whether a RefreshUserDatabase run has anything new to pick up.
 */
#include "platform/DesktopFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Launcher.h"
#include "platform/SafeWrite.h"
#include "platform/XdgDirs.h"

#include <filesystem>

namespace {

// A value of a .desktop key: one line, backslashes and control characters escaped.
std::string DesktopValue(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Sets *target only on success and creates missing folders on the way, so a caller can write there
// at once. error may be null, target may not.
bool TargetPath(const std::string& subFolder, const std::string& fileName, std::filesystem::path* target,
                std::string* error) {
  std::string home = XdgDataHome();
  if (home.empty()) {
    if (error) *error = "no user data folder (neither XDG_DATA_HOME nor HOME is set)";
    return false;
  }
  std::filesystem::path dir = std::filesystem::path(home) / subFolder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested, not the return value: create_directories also returns false when the
  // folder already exists, which is fine here.
  if (ec) {
    if (error) *error = "cannot create " + dir.native() + ": " + ec.message();
    return false;
  }
  *target = dir / fileName;
  return true;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Each input character is looked at once, so the '&' of an inserted entity is not escaped
      // again: "<" becomes "&lt;", not "&amp;lt;".
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string MimePackageXml(const std::string& mimeType, const std::string& globPattern, const std::string& comment,
                           const std::string& iconName) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  xml += "  <mime-type type=\"" + XmlEscape(mimeType) + "\">\n";
  xml += "    <comment>" + XmlEscape(comment) + "</comment>\n";
  if (!iconName.empty()) xml += "    <icon name=\"" + XmlEscape(iconName) + "\"/>\n";
  xml += "    <glob pattern=\"" + XmlEscape(globPattern) + "\"/>\n";
  xml += "  </mime-type>\n";
  xml += "</mime-info>\n";
  return xml;
}

std::string DesktopExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '%') {
      // A single '%' would start a field code such as %f, so "50%.bin" is written as "50%%.bin".
      out += "%%";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string DesktopEntryText(const std::string& name, const std::string& programPath, const std::string& mimeType,
                             const std::string& iconName) {
  std::string t = "[Desktop Entry]\n";
  t += "Type=Application\n";
  t += "Name=" + DesktopValue(name) + "\n";
  // Two layers of escaping, in this order: first the argument's quoting, then the key value's. A
  // '$' in the path becomes "\$" and then "\\$" in the file; a reader undoes them in reverse. The
  // " %f" is added after quoting, or its '%' would be doubled and no file name put in.
  t += "Exec=" + DesktopValue(DesktopExecArgument(programPath) + " %f") + "\n";
  t += "MimeType=" + DesktopValue(mimeType) + ";\n";
  if (!iconName.empty()) t += "Icon=" + DesktopValue(iconName) + "\n";
  t += "NoDisplay=true\n";
  t += "Terminal=false\n";
  return t;
}

bool InstallUserDataFile(const std::string& subFolder, const std::string& fileName, const std::string& bytes,
                         bool* changed, std::string* error) {
  if (changed) *changed = false;
  std::filesystem::path target;
  if (!TargetPath(subFolder, fileName, &target, error)) return false;
  // The desktop's tools and other accounts' viewers read these files: they
  // are written readable for all (nothing in them is private).
  constexpr auto kReadable = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  std::string old;
  // A failed read, as for a file that does not exist yet, falls through to the write below.
  if (ReadWholeFile(target, &old) && old == bytes) {
    // A file an earlier version left readable for its owner only.
    std::error_code ec;
    const auto now = std::filesystem::status(target, ec).permissions();
    // Only the permission bits for owner, group and others are compared. A failed change of mode
    // is ignored: the contents are already right, so the result stays true and *changed stays
    // false.
    if (!ec && (now & std::filesystem::perms::all) != kReadable)
      std::filesystem::permissions(target, kReadable, std::filesystem::perm_options::replace, ec);
    return true;
  }
  if (!AtomicWriteFile(target, bytes, error, static_cast<int>(kReadable))) return false;
  // Set only after the write succeeded, so a failed call leaves it false.
  if (changed) *changed = true;
  return true;
}

bool InstallUserDataCopy(const std::string& sourcePath, const std::string& subFolder, const std::string& fileName,
                         bool* changed, std::string* error) {
  if (changed) *changed = false;
  std::string bytes;
  if (!ReadWholeFile(sourcePath, &bytes)) {
    if (error) *error = "cannot read " + sourcePath;
    return false;
  }
  // From here the copy follows the rules of InstallUserDataFile, including its fixed permissions:
  // those of the source file are not carried over.
  return InstallUserDataFile(subFolder, fileName, bytes, changed, error);
}

bool RefreshUserDatabase(const std::string& tool, const std::string& subFolder) {
  std::string home = XdgDataHome();
  if (home.empty()) return false;
  Launcher& launcher = TheLauncher();
  if (!launcher.IsAvailable(tool)) return false;
  return launcher.Run({tool, (std::filesystem::path(home) / subFolder).native()}, true);
}
