#include "platform/SoundPlayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/TextCodec.h"

namespace {
SilentSoundPlayer g_silent;
std::atomic<SoundPlayer*> g_player{nullptr};

// A sound longer than this is cut off, so a hanging player cannot keep the
// notification sound busy for ever.
constexpr int kMaxPlayMs = 30000;
}  // namespace

bool SilentSoundPlayer::PlayWaveSync(const std::string&, std::string*) {
  ++calls;
  return true;
}

bool SystemSoundPlayer::PlayWaveSync(const std::string& path, std::string* error) {
  const QString file = ToQString(path);
  if (!QFileInfo(file).isFile()) return true;
  struct Candidate {
    const char* program;
    const char* option;
  };
  static const Candidate kPlayers[] = {{"paplay", nullptr}, {"pw-play", nullptr}, {"aplay", "-q"}};
  for (const Candidate& c : kPlayers) {
    const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
    if (exe.isEmpty()) continue;
    QStringList args;
    if (c.option) args << QString::fromLatin1(c.option);
    args << file;
    QProcess proc;
    proc.start(exe, args);
    if (!proc.waitForStarted(5000)) continue;
    if (!proc.waitForFinished(kMaxPlayMs)) {
      proc.kill();
      proc.waitForFinished(1000);
    }
    return true;
  }
  if (error) *error = "Kein Programm zum Abspielen von Klängen gefunden (paplay, pw-play, aplay)";
  return false;
}

SoundPlayer& TheSoundPlayer() {
  SoundPlayer* p = g_player.load();
  return p ? *p : g_silent;
}

void SetSoundPlayer(SoundPlayer* player) { g_player.store(player); }
