/*
 * Finds browsers in two separate ways: by asking the desktop's command-line tools for a desktop
 * entry and reading the program out of it, and by searching the PATH for known program names. For
 * the default browser, the tool's output passes through checks on the id, a file lookup, the entry
 * parser and a PATH lookup. A missing id, entry file or Exec line ends in an empty string, not an
 * error. No result is cached, so each query starts the tools or searches the PATH again.
 */
#include "platform/BrowserDetector.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/TextCodec.h"

namespace {

// The result points into the caller's text, which must outlive it. Dropping '\r' lets files with
// CRLF line ends parse the same way.
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The string-level escapes of desktop entry values.
std::string UnescapeValue(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      const char n = v[i + 1];
      if (n == 's') out += ' ';
      else if (n == 'n') out += '\n';
      else if (n == 't') out += '\t';
      else if (n == 'r') out += '\r';
      else if (n == '\\') out += '\\';
      else {
        // An unknown escape keeps its backslash, and the next character is read normally. So \"
        // survives this pass for FirstArgument to resolve.
        out += v[i];
        continue;
      }
      ++i;
      continue;
    }
    out += v[i];
  }
  return out;
}

// The first argument of an Exec value: quoted with double quotes (inside
// which a backslash escapes the next character) or up to the first blank.
std::string FirstArgument(std::string_view exec) {
  size_t i = 0;
  while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
  std::string arg;
  if (i < exec.size() && exec[i] == '"') {
    for (++i; i < exec.size() && exec[i] != '"'; ++i) {
      // Stepping over the backslash first means an escaped quote is added to the argument and does
      // not end it.
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      arg += exec[i];
    }
    return arg;
  }
  // Without quotes, the field codes after the blank fall away: "/usr/bin/firefox %u" gives
  // "/usr/bin/firefox".
  for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i) arg += exec[i];
  return arg;
}

// Returns the trimmed output of a tool. Empty stands for every failure: not installed, too slow,
// crashed or a non-zero exit code. It blocks the calling thread while the tool runs.
QString RunForLine(const QString& program, const QStringList& args) {
  const QString exe = QStandardPaths::findExecutable(program);
  if (exe.isEmpty()) return {};
  QProcess proc;
  proc.start(exe, args);
  if (!proc.waitForFinished(3000)) {
    proc.kill();
    // The second wait lets the killed process end before proc is destroyed. One hanging tool costs
    // up to about 4 seconds.
    proc.waitForFinished(1000);
    return {};
  }
  if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) return {};
  return QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
}

// A program with a slash is kept without checking that it exists. A bare name becomes its full
// path, or stays bare when the PATH has no such program.
std::string ResolveProgram(const std::string& utf8Program) {
  QString p = QString::fromUtf8(utf8Program.c_str(), static_cast<qsizetype>(utf8Program.size()));
  if (p.isEmpty()) return {};
  if (!p.contains(QLatin1Char('/'))) {
    const QString found = QStandardPaths::findExecutable(p);
    if (!found.isEmpty()) p = found;
  }
  return FromQString(p);
}

}  // namespace

std::string DesktopEntryProgram(std::string_view entry) {
  bool inMainGroup = false;
  size_t pos = 0;
  // The last line may lack a newline: end is then the size, and pos = size + 1 ends the loop.
  while (pos <= entry.size()) {
    size_t end = entry.find('\n', pos);
    if (end == std::string_view::npos) end = entry.size();
    const std::string_view line = TrimView(entry.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Each group header switches the flag anew, so the Exec lines of action groups are ignored.
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (TrimView(line.substr(0, eq)) != "Exec") continue;
    // The first Exec line decides, even when its value is empty. String escapes must be undone
    // before the quotes are read, because the two levels are nested.
    return FirstArgument(UnescapeValue(TrimView(line.substr(eq + 1))));
  }
  return {};
}

// The lists are static, so the returned reference stays valid. An unknown choice gets an empty
// list.
const std::vector<std::string>& BrowserProgramNames(std::string_view choice) {
  static const std::vector<std::string> kFirefox{"firefox", "firefox-esr"};
  static const std::vector<std::string> kChrome{"google-chrome", "google-chrome-stable", "chromium",
                                                "chromium-browser"};
  static const std::vector<std::string> kOpera{"opera"};
  static const std::vector<std::string> kEdge{"microsoft-edge", "microsoft-edge-stable"};
  static const std::vector<std::string> kNone;
  if (choice == "firefox") return kFirefox;
  if (choice == "chrome") return kChrome;
  if (choice == "opera") return kOpera;
  if (choice == "edge") return kEdge;
  return kNone;
}

std::string SystemBrowserDetector::DefaultBrowserProgram() {
  QString id = RunForLine(QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-web-browser")});
  if (id.isEmpty())
    id = RunForLine(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/https")});
  // The id must be a plain file name; a slash could lead the lookup out of the applications
  // folders.
  if (id.isEmpty() || !id.endsWith(QStringLiteral(".desktop")) || id.contains(QLatin1Char('/'))) return {};
  const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
  if (path.isEmpty()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // At most 1 MiB is read, which bounds memory if the entry is unexpectedly large.
  const QByteArray content = f.read(1 << 20);
  return ResolveProgram(DesktopEntryProgram(std::string_view(content.constData(), static_cast<size_t>(content.size()))));
}

std::vector<InstalledBrowser> SystemBrowserDetector::InstalledBrowsers() {
  std::vector<InstalledBrowser> found;
  for (const char* choice : {"firefox", "chrome", "opera", "edge"}) {
    for (const std::string& name : BrowserProgramNames(choice)) {
      const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(name.c_str()));
      if (exe.isEmpty()) continue;
      found.push_back({choice, FromQString(exe)});
      // The first name found settles the choice, so google-chrome and chromium side by side give
      // one "chrome" entry.
      break;
    }
  }
  return found;
}
