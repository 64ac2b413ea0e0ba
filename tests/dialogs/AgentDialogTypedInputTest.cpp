// What the agent dialogs do at OK with typed text they cannot store: a
// character without a Windows-1252 form is refused with its field named, a
// number box holding no number is refused with the number message; what
// the code page has, a list choice and an empty box are stored as before.
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AgentDialogTestKit.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "dialogs/truckscout/dlg_truckscout_wohn.h"
#include "support/AgentFileFixture.h"

using namespace agent_dialog_test;

namespace {

using S = suchparameter;
using Opener = std::function<std::unique_ptr<AgentDialog>(RecordingAgentDialogHost&)>;

template <class Dialog>
Opener OpenerOf() {
  return [](RecordingAgentDialogHost& host) { return std::make_unique<Dialog>(host, nullptr); };
}

class AgentDialogTypedInput : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    EveryMarketAgentFile::SetUp();
    Fresh();
  }
  void Fresh() {
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }
  // The text of a box, or of a list's edit part, as Qt holds it.
  static QString Raw(QWidget* d, int id) {
    if (auto* e = FindControl<QLineEdit>(d, id)) return e->text();
    if (auto* c = FindControl<QComboBox>(d, id)) return c->currentText();
    ADD_FAILURE() << "no box " << id;
    return {};
  }
  static void TypeRaw(QWidget* d, int id, const QString& text) {
    if (auto* e = FindControl<QLineEdit>(d, id)) e->setText(text);
    else if (auto* c = FindControl<QComboBox>(d, id)) c->setEditText(text);
    else ADD_FAILURE() << "no box " << id;
  }

  RecordingAgentDialogHost host;
};

const char* const kRefusedTail = " enthält ein Zeichen, das nicht gespeichert werden kann: ";

TEST_F(AgentDialogTypedInput, ACharacterWithoutAFormIsRefusedWithItsFieldNamed) {
  struct Case {
    const char* dialog;
    Opener open;
    int id;
    const char16_t* typed;
    const char* field;      // the label the message names
    const char* character;  // and the character
    int position;
  };
  const Case cases[] = {
      {"AutoScout24", OpenerOf<dlg_autoscout>(), 1121, u"\u0141\u00F3d\u017A \U0001F600 \u0160koda", "Agentenname",
       "U+0141", 1},
      {"AutoScout24", OpenerOf<dlg_autoscout>(), 1122, u"Golf \u0151", "Version", "U+0151", 6},
      {"AutoScout24", OpenerOf<dlg_autoscout>(), 1453, u"h\u00E4ndler\U0001F600@firma.de", "E-Mail Empfänger",
       "U+1F600", 8},
      {"AutoScout24", OpenerOf<dlg_autoscout>(), 1031, u"12\u0151", "Kilometerstand von", "U+0151", 3},
      {"Mobile", OpenerOf<dlg_mobile>(), 1121, u"Passat \U0001F697", "Agentenname", "U+1F697", 8},
      {"TruckScout24", OpenerOf<dlg_truckscout_wohn>(), 1121, u"Hymer \u0141", "Agentenname", "U+0141", 7},
  };
  for (const Case& c : cases) {
    Fresh();
    const auto d = c.open(host);
    const QString typed = QString::fromUtf16(c.typed);
    TypeRaw(d.get(), c.id, typed);
    d->OnOK();
    SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id));
    EXPECT_TRUE(host.agents.empty());
    EXPECT_TRUE(d->ResultId().empty());
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Ungültige Eingabe|Das Feld \"" + std::string(c.field) + "\"" + kRefusedTail +
                                       c.character + " (Zeichen " + std::to_string(c.position) +
                                       "). Bitte ersetzen oder entfernen Sie es."});
    // The dialog keeps the text as typed.
    EXPECT_EQ(Raw(d.get(), c.id), typed);
  }
}

TEST_F(AgentDialogTypedInput, CharactersTheCodePageHasAreStoredAsTyped) {
  const auto d = OpenerOf<dlg_autoscout>()(host);
  Put(d.get(), 1121, "Škoda ß 5€ «Œ»");
  Put(d.get(), 1122, "Größe ‰ ™");
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(host.agents[0]->Agentname, "\x8Akoda \xDF 5\x80 \xAB\x8C\xBB");
  EXPECT_EQ(host.agents[0]->Variante, "Gr\xF6\xDF" "e \x89 \x99");
}

TEST_F(AgentDialogTypedInput, ANumberBoxRefusesWhatIsNoNumberAndKeepsChoicesAndEmptyBoxes) {
  struct Box {
    const char* dialog;
    Opener open;
    int id;
    std::string S::*text;
    int S::*exact;
    const char* entry;  // one of the box's list entries
  };
  const Box boxes[] = {
      {"AutoScout24 km bis", OpenerOf<dlg_autoscout>(), 1032, &S::kmbis, &S::genaukmbis, "10.000"},
      {"AutoScout24 Preis von", OpenerOf<dlg_autoscout>(), 1009, &S::Preisvon, &S::genauPreisvon, "1.500"},
      {"TruckScout24 km bis", OpenerOf<dlg_truckscout_wohn>(), 1032, &S::kmbis, &S::genaukmbis, "10.000"},
      {"TruckScout24 Preis von", OpenerOf<dlg_truckscout_wohn>(), 1009, &S::Preisvon, &S::genauPreisvon, "1.000"},
      {"Mobile km von", OpenerOf<dlg_mobile>(), 1031, &S::kmvon, &S::genaukmvon, "10.000"},
  };
  for (const Box& b : boxes) {
    for (const char* typed : {"12abc", "-5", "12345678", "99999999999"}) {
      Fresh();
      const auto d = b.open(host);
      Put(d.get(), b.id, typed);
      d->OnOK();
      SCOPED_TRACE(std::string(b.dialog) + " " + typed);
      EXPECT_TRUE(host.agents.empty());
      EXPECT_EQ(host.messages,
                std::vector<std::string>{"Ungültige Eingabe|Bitte geben Sie eine ganze Zahl ohne Vorzeichen "
                                         "(höchstens 7 Stellen) ein: " +
                                         std::string(typed)});
      EXPECT_EQ(Shown(d.get(), b.id), typed);
    }
    struct Kept {
      const char* typed;
      const char* text;
      int exact;
    };
    const Kept kept[] = {{b.entry, b.entry, -1}, {"", "(beliebig)", -1}, {"(beliebig)", "(beliebig)", -1}};
    for (const Kept& k : kept) {
      Fresh();
      const auto d = b.open(host);
      Put(d.get(), b.id, k.typed);
      d->OnOK();
      SCOPED_TRACE(std::string(b.dialog) + " \"" + k.typed + "\"");
      ASSERT_EQ(host.agents.size(), 1u) << (host.messages.empty() ? "" : host.messages.front());
      EXPECT_EQ((*host.agents[0]).*b.text, k.text);
      EXPECT_EQ((*host.agents[0]).*b.exact, k.exact);
    }
  }
}

}  // namespace
