#pragma once
// An X display of its own for a test that runs the real program on X: Xvfb
// on the next free display number, ended with the object. It also plays the
// window manager's part of a close: the close request (WM_DELETE_WINDOW)
// that a window manager sends when the user closes a window.
//
// Available() is false, with Problem() saying why, when Xvfb is not installed
// or the test program was built without the X client library; such tests
// skip with that text.
#include <QProcess>
#include <string>

class TestXDisplay {
 public:
  TestXDisplay();
  ~TestXDisplay();
  TestXDisplay(const TestXDisplay&) = delete;
  TestXDisplay& operator=(const TestXDisplay&) = delete;

  bool Available() const { return !name_.empty(); }
  const std::string& Problem() const { return problem_; }
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

  // Sends the close request to every shown top-level window of process pid
  // whose title begins with titleStart; the number of windows it went to.
  int CloseWindows(long long pid, const std::string& titleStart) const;

 private:
  QProcess server_;
  std::string name_;
  std::string problem_;
};
