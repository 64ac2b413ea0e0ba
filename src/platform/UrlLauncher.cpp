/*
 * Starts programs and pages as detached processes through Qt, converting the texts to QString
 * first. Callers go through TheUrlLauncher, which gives the installed launcher or else g_system.
 */
#include "platform/UrlLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <atomic>

#include "platform/TextCodec.h"

namespace {
SystemUrlLauncher g_system;
// Atomic, so it may be swapped while other threads ask; the installed object must outlive its use.
std::atomic<UrlLauncher*> g_launcher{nullptr};
}  // namespace

bool SystemUrlLauncher::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << ToQString(a);
  return QProcess::startDetached(ToQString(program), list);
}

bool SystemUrlLauncher::OpenWithDesktop(const std::string& target) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  return QProcess::startDetached(opener, QStringList{ToQString(target)});
}

bool SystemUrlLauncher::ProgramExists(const std::string& program) {
  const QString p = ToQString(program);
  if (p.isEmpty()) return false;
  // A name with a slash is taken as a path. There isFile matters, since directories usually carry
  // the execute bit too.
  if (!p.contains(QLatin1Char('/'))) return !QStandardPaths::findExecutable(p).isEmpty();
  const QFileInfo info(p);
  return info.isFile() && info.isExecutable();
}

UrlLauncher& TheUrlLauncher() {
  UrlLauncher* l = g_launcher.load();
  return l ? *l : g_system;
}

void SetUrlLauncher(UrlLauncher* launcher) { g_launcher.store(launcher); }
