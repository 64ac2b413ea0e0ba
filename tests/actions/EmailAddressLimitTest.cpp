// The cap of ten distinct mail addresses over all listed agents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/EmailAddressLimit.h"

namespace {

AgentArray Agents(const std::vector<std::string>& recipients) {
  AgentArray agents;
  for (const std::string& r : recipients) {
    auto a = std::make_shared<suchparameter>();
    a->emailRecipient = r;
    agents.push_back(a);
  }
  return agents;
}

std::vector<std::string> Ten() {
  std::vector<std::string> r;
  for (int i = 0; i < 10; ++i) r.push_back("h" + std::to_string(i) + "@firma.de");
  return r;
}

}  // namespace

TEST(EmailAddressLimit, CountsDistinctAddresses) {
  struct Case {
    const char* what;
    std::vector<std::string> recipients;
    std::size_t distinct;
    bool within;
  };
  std::vector<std::string> eleven = Ten();
  eleven.push_back("neu@firma.de");
  std::vector<std::string> caseAndBlanks = Ten();
  caseAndBlanks.push_back("  H1@Firma.DE ");
  std::vector<std::string> listed = Ten();
  listed.back() = "h9@firma.de;x@firma.de";
  const Case cases[] = {
      {"ten pass", Ten(), 10, true},
      {"the eleventh fails", eleven, 11, false},
      {"case and blanks count once", caseAndBlanks, 10, true},
      {"a;b counts two", {"a@x.de;b@x.de"}, 2, true},
      {"a,b counts two", {"a@x.de,b@x.de"}, 2, true},
      {"a,b;c mixed", {"a@x.de, b@x.de;c@x.de"}, 3, true},
      {"twelve after commas", {"a@x,b@x,c@x,d@x,e@x,f@x,g@x,h@x,i@x,j@x,k@x,l@x"}, 12, false},
      {"a;b on the tenth agent makes eleven", listed, 11, false},
      {"empty pieces and agents without recipient", {"", ";", " ; a@x.de ; "}, 1, true},
  };
  for (const Case& c : cases) {
    AgentArray agents = Agents(c.recipients);
    EmailAddressLimit limit;
    limit.SetAgents(&agents);
    EXPECT_EQ(limit.CountAddresses(), c.within) << c.what;
    EXPECT_EQ(limit.Addresses().size(), c.distinct) << c.what;
  }
}

TEST(EmailAddressLimit, UnlistedAgentsAreIgnored) {
  std::vector<std::string> recipients = Ten();
  recipients.push_back("geloescht@firma.de");
  AgentArray agents = Agents(recipients);
  agents.back()->visible = 0;  // a stopped agent, kept behind its replacement
  EmailAddressLimit limit;
  limit.SetAgents(&agents);
  EXPECT_TRUE(limit.CountAddresses());
  EXPECT_EQ(limit.Addresses().size(), 10u);
  // The agent's own mail switch does not matter.
  agents.back()->visible = 1;
  agents.back()->DoSendEmail = 0;
  EXPECT_FALSE(limit.CountAddresses());
}

TEST(EmailAddressLimit, CheckLimitTellsTheDealer) {
  std::vector<std::string> recipients = Ten();
  AgentArray agents = Agents(recipients);
  EmailAddressLimit limit;
  limit.SetAgents(&agents);
  std::vector<std::string> told;
  const auto tell = [&told](const std::string& text, const std::string& caption, int extra) {
    told.push_back(text + "|" + caption + "|" + std::to_string(extra));
  };
  EXPECT_TRUE(limit.CheckLimit(tell));
  EXPECT_TRUE(told.empty());
  agents.push_back(Agents({"elf@firma.de"})[0]);
  EXPECT_FALSE(limit.CheckLimit(tell));
  EXPECT_EQ(told, std::vector<std::string>{
                      "Sie haben die maximale Anzahl von 10 unterschiedlichen E-Mail Adressen überschritten.||20"});
}
