#include "dialogs/common/AgentNameRule.h"

#include "core/AgentFieldRules.h"
#include "dialogs/common/AgentForm.h"

std::string AgentNameWithTail(const AgentForm& form, int nameId, bool editing, const suchparameter* edited,
                              const std::string& editedTail, const suchparameter& record,
                              const std::string& recordTail) {
  NameRuleInput in;
  in.box = form.Text(nameId);
  in.editing = editing;
  if (edited) {
    in.storedName = edited->Agentname;
    in.storedMake = edited->Marke;
    in.storedModel = editedTail;
  }
  return AgentNameOnOk(in, record.Marke, recordTail);
}
