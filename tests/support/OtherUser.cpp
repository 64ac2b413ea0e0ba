/*
 * Runs a callback in a forked child that has given up its user and groups, and carries the
 * returned text to the parent through a pipe. The child's exit status tells whether all of it
 * worked.
 */
#include "support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

bool DropToOtherUser() {
  // The groups go first: once the user id has changed, the process may no longer change them.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kOtherGroupId, kOtherGroupId, kOtherGroupId) == 0 &&
         ::setresuid(kOtherUserId, kOtherUserId, kOtherUserId) == 0;
}

bool RunAsOtherUser(const std::function<std::string()>& work, std::string* out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    if (!DropToOtherUser()) ::_exit(3);
    const std::string text = work();
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) ::_exit(4);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // Read to the end before waitpid: a child with more text than the pipe holds would block in
  // write and never exit.
  out->clear();
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void GiveToOtherUser(const std::string& path) {
  [[maybe_unused]] int rc = ::lchown(path.c_str(), kOtherUserId, kOtherGroupId);
  std::error_code ec;
  // is_directory follows links, so a link to a folder must be ruled out separately.
  if (!std::filesystem::is_directory(path, ec) || std::filesystem::is_symlink(path, ec)) return;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec))
    rc = ::lchown(e.path().c_str(), kOtherUserId, kOtherGroupId);
}
