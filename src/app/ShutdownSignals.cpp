/*
 * Carries SIGTERM and SIGINT from the signal handler to the UI thread: the handler sets a flag and
 * writes the signal number into a pipe, and the notifier drains the pipe in the event loop. The
 * handlers can be in place before the object that owns the notifier. Its destructor takes both
 * down.
 */
#include "app/ShutdownSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_handlers{false};   // pipe and handlers in place
std::atomic<bool> g_installed{false};  // an object owns the notifier
std::atomic<bool> g_arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
struct sigaction g_oldTerm {}, g_oldInt {};

void OnSignal(int number) {
  const int saved = errno;
  // Set before the write: the other way round, the reader could clear the flag and take the byte
  // first, leaving the flag up with nothing waiting.
  g_arrived.store(true);
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);  // a full pipe already holds a request
  errno = saved;
}

}  // namespace

bool ShutdownSignals::InstallHandlers() {
  if (g_handlers.exchange(true)) return true;
  // Without O_NONBLOCK a full pipe would block the handler, and the read loop would hang on an
  // empty one.
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_handlers = false;
    return false;
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, &g_oldTerm);
  ::sigaction(SIGINT, &sa, &g_oldInt);
  return true;
}

bool ShutdownSignals::Arrived() { return g_arrived.load(); }

const std::atomic<bool>* ShutdownSignals::ArrivedFlag() { return &g_arrived; }

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {
  if (g_installed.exchange(true)) return;
  if (!InstallHandlers()) {
    g_installed = false;
    return;
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    // Cleared before reading: a signal arriving meanwhile leaves its byte.
    g_arrived.store(false);
    while (::read(g_pipe[0], &byte, 1) == 1) emit terminationRequested(byte);
  });
}

ShutdownSignals::~ShutdownSignals() {
  // An object without a notifier owns neither handlers nor pipe and must leave them to the one
  // that does.
  if (!notifier_) return;
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  notifier_->setEnabled(false);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_arrived = false;
  g_handlers = false;
  g_installed = false;
}
