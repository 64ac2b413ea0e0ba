// The real program ended by SIGTERM at different moments of its start, with
// a large agent file: it ends in order (exit code 0, the run log's signal and
// close lines), and the dealer's agents survive - the file as it was when the
// start was stopped, or saved whole when the start had ended first.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "agents/AgentenManager.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "UiTestHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAgents = 3000;

// The short form a large agent file takes: every agent with id, name, market,
// make and post code, the rest at the defaults.
std::string LargeAgentFile() {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\r\n"
      "<Suchparameter PrototypeVersion=\"1.1\" Erstellt=\"\" ID=\"\" Computer=\"\">\r\r\n";
  char line[256];
  for (int i = 0; i < kAgents; ++i) {
    std::snprintf(line, sizeof line,
                  "<Fahrzeug>\r\r\n<ID>SIG%07d</ID>\r\r\n<Agentname>Agent %d</Agentname>\r\r\n"
                  "<Boerse>%s</Boerse>\r\r\n<Marke>BMW</Marke>\r\r\n<PLZ>8033%d</PLZ>\r\r\n"
                  "<Agentaktiv>Nein</Agentaktiv>\r\r\n</Fahrzeug>\r\r\n",
                  i, i, i % 2 ? "AutoScout24" : "Mobile (PKW)", i % 10);
    out += line;
  }
  return out + "</Suchparameter>\r\r\n";
}

std::string RunLogs(const fs::path& root) {
  std::string all;
  if (!fs::is_directory(root / "Logs")) return all;
  for (const auto& e : fs::directory_iterator(root / "Logs"))
    if (e.path().filename().string().rfind("run ", 0) == 0) all += ReadFileBytes(e.path());
  return all;
}

struct Moment {
  const char* name;
  const char* logText;  // SIGTERM once the run log holds it
};

// From the program's first log line on: the first stage, the step before the
// agent file, the agent file loaded (its backup written) while the stage goes
// on. (Before main runs, the system's default ends the process: nothing has
// been touched then.)
const Moment kMoments[] = {
    {"program begun", "InitInstance"},
    {"first stage", "OnInitDialog"},
    {"before the agent file", "Telefonfilter laden"},
    {"agent file loaded", "Suchparameter Backup"},
};

}  // namespace

TEST(ProgramStartSignal, EndsInOrderAtEveryMomentOfTheStartAndKeepsTheAgents) {
  const std::string original = LargeAgentFile();
  // The maker's version answer comes from here, not from the network.
  TestHttpServer maker;
  maker.On("/kbphp/version.php", TestHttpResponse::Text("<b>TAMARO: 5.77.5<br></b>", "text/html"));
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    TempDir t;
    for (const char* sub : {"data/Suchparameter", "run", "share", "config"}) fs::create_directories(t.path() / sub);
    fs::permissions(t.path() / "run", fs::perms::owner_all);
    const fs::path root = t.path() / "data";
    const fs::path agentFile = root / "Suchparameter" / "suchparameter.suchparameter";
    WriteFileBytes(agentFile, original);
    // Stored vehicles are loaded at start and saved at the end; this file
    // does not load, and is never written over.
    const fs::path vehicleFile = root / "Suchparameter" / "suchparameter.fahrzeuge";
    WriteFileBytes(vehicleFile, "kein Fahrzeugbestand\n");
    fs::create_directories(root / "Config");
    WriteFileBytes(root / "Config" / "TamaroConfig.xml",
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
                   "<TamaroConfig Version=\"1.0\">\r\n<Parameterlist>\r\n"
                   "<filterBcaVehicles>Nein</filterBcaVehicles>\r\n"
                   "<loadvehiclesonstartup>Ja</loadvehiclesonstartup>\r\n"
                   "</Parameterlist>\r\n</TamaroConfig>\r\n");

    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(QString::fromStdString(t.str()));
    env.insert(QStringLiteral("TAMARO_REDIRECT"),
               QString::fromStdString("http://service.kolibra-software.de=" + maker.Origin()));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAMARO_PROGRAM), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return RunLogs(root).find(m.logText) != std::string::npos || process.state() != QProcess::Running; },
        120000));
    ASSERT_EQ(process.state(), QProcess::Running) << RunLogs(root);
    process.terminate();
    // A failure bound only; the program ends within seconds.
    const bool ended = process.waitForFinished(120000);
    if (!ended) {
      process.kill();
      process.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << RunLogs(root);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    const std::string log = RunLogs(root);
    EXPECT_NE(log.find("Signal 15 empfangen, Programm wird beendet"), std::string::npos) << log;
    EXPECT_NE(log.find("Close "), std::string::npos) << log;
    EXPECT_EQ(ReadFileBytes(vehicleFile), "kein Fahrzeugbestand\n") << log;
    const std::string after = ReadFileBytes(agentFile);
    if (log.find("Programmstart abgeschlossen") == std::string::npos) {
      // Stopped before its end: the file as it was.
      EXPECT_EQ(after, original) << log;
    }
    // Either way every agent is in the file.
    AgentArray agents;
    AgentenManager(agents).LoadSearchParameterText(after);
    ASSERT_EQ(agents.size(), static_cast<std::size_t>(kAgents)) << log;
    EXPECT_EQ(agents.front()->ID, "SIG0000000");
    EXPECT_EQ(agents.back()->ID, "SIG0002999");
  }
}
