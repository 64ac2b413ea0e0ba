#include "core/DataReadCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "platform/FsPath.h"
#include "platform/SafeWrite.h"

namespace {

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

// Opens the path for reading and closes it again; errno's reason when that
// fails for anything but a missing path, empty otherwise.
std::string ReadProblem(const std::string& path, bool folder) {
  std::string why;
  switch (ProbePath(ToFsPath(path), &why)) {
    case PathPresence::Missing:
      return {};
    case PathPresence::Unknowable:
      return why;
    case PathPresence::Present:
      break;
  }
  int fd;
  do {
    fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (folder ? O_DIRECTORY : 0));
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  const int err = errno;
  if (err == ENOENT) return {};
  return PathText(path) + ": " + Reason(err);
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

struct ToldPlaces {
  std::mutex lock;
  std::vector<std::string> paths;  // as PathText
};
ToldPlaces& Told() {
  static ToldPlaces told;
  return told;
}

}  // namespace

std::vector<std::string> UnreadableDataPlaces(const std::vector<std::string>& folders,
                                              const std::vector<std::string>& files) {
  std::vector<std::string> lines;
  std::vector<std::string> closed;  // folders listed: what lies inside is not looked at
  const auto look = [&](const std::string& path, bool folder) {
    if (folder)
      for (const std::string& c : closed)
        if (Inside(path, c)) return;
    std::string problem = ReadProblem(path, folder);
    if (problem.empty()) return;
    lines.push_back(std::move(problem));
    if (folder) closed.push_back(path);
  };
  for (const std::string& f : folders) look(f, true);
  for (const std::string& f : files) look(f, false);
  return lines;
}

std::string UnreadableDataText(const std::vector<std::string>& places) {
  if (places.empty()) return {};
  std::string text = "Folgende Ordner und Dateien sind vorhanden, können aber nicht gelesen werden:\n";
  for (const std::string& line : places) text += "\n" + line;
  text += "\n\nEinstellungen und Suchparameter, die nicht gelesen werden konnten, werden nicht überschrieben; "
          "bis dahin gelten die Standardeinstellungen.";
  return text;
}

void RememberToldPlaces(const std::vector<std::string>& places) {
  ToldPlaces& told = Told();
  std::lock_guard guard(told.lock);
  told.paths.clear();
  // Each line is "<path>: <reason>"; the reason has no ": " of its own.
  for (const std::string& line : places) told.paths.push_back(line.substr(0, line.rfind(": ")));
}

bool ToldUnreadable(const std::string& path) {
  const std::string shown = PathText(path);
  ToldPlaces& told = Told();
  std::lock_guard guard(told.lock);
  for (const std::string& place : told.paths)
    if (shown == place || Inside(shown, place)) return true;
  return false;
}
