#pragma once
// Starting programs for pages: a browser with the page as its argument, or
// the desktop's default opener. Arguments are passed as a list, never through
// a shell. Texts are Windows-1252.
#include <string>
#include <vector>

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // Starts the program with the arguments and does not wait; false when it
  // could not be started.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // Opens the page or file with the desktop's default program.
  virtual bool OpenWithDesktop(const std::string& target) = 0;
  // Whether a program file exists (a bare name is looked up on the PATH).
  virtual bool ProgramExists(const std::string& program) = 0;
};

class SystemUrlLauncher final : public UrlLauncher {
 public:
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool OpenWithDesktop(const std::string& target) override;
  bool ProgramExists(const std::string& program) override;
};

UrlLauncher& TheUrlLauncher();
// Installs a launcher (not owned); nullptr restores the system launcher.
void SetUrlLauncher(UrlLauncher* launcher);
