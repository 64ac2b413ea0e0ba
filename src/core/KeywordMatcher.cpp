#include "core/KeywordMatcher.h"

#include "core/TextTool.h"
#include "platform/Cp1252.h"

const KeywordMatcher theKeywordMatcher{};

namespace {

void RemoveChar(std::string& s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (ch != c) out += ch;
  s.swap(out);
}

// The term as it is compared: without its quotes when it has any, else
// without its blanks.
std::string NormalizedTerm(std::string term) {
  RemoveChar(term, term.find('"') != std::string::npos ? '"' : ' ');
  return term;
}

// The terms of a list, or the whole list as one term when it has no comma.
std::vector<std::string> TermsOf(const std::string& terms) {
  std::vector<std::string> list;
  if (terms.find(',') == std::string::npos)
    list.push_back(terms);
  else if (terms.find('"') == std::string::npos)
    KeywordMatcher::SplitTermsPlain(terms, list);
  else
    KeywordMatcher::SplitTermsQuoted(terms, list);
  return list;
}

// The text of one match with its forms: the caller's or its own.
class LoweredText {
 public:
  LoweredText(const std::string& text, KeywordTextForms& forms) : text_(text), forms_(forms) {}

  // Whether the term, as MatchTerm compares it, occurs in the text.
  bool Contains(const std::string& term) {
    std::string n = NormalizedTerm(term);
    if (n.empty()) return false;
    cp1252::MakeLower(n);
    return forms_.Form(text_, term.find('"') != std::string::npos).find(n) != std::string::npos;
  }

 private:
  const std::string& text_;
  KeywordTextForms& forms_;
};

bool MatchAny(LoweredText& lowered, const std::string& terms) {
  // Empty terms never match; an expression without any usable term restricts
  // nothing, exactly as it does for AND.
  bool usable = false;
  for (const std::string& term : TermsOf(terms)) {
    if (lowered.Contains(term)) return true;
    usable = usable || !NormalizedTerm(term).empty();
  }
  return !usable;
}

bool MatchAll(LoweredText& lowered, const std::string& terms) {
  for (const std::string& term : TermsOf(terms)) {
    if (!lowered.Contains(term) && !NormalizedTerm(term).empty()) return false;
  }
  return true;
}

}  // namespace

const std::string& KeywordTextForms::Form(const std::string& text, bool quoted) {
  if (quoted) {
    if (!haveLower_) {
      lower_ = cp1252::Lower(text);
      haveLower_ = true;
    }
    return lower_;
  }
  if (!haveCompact_) {
    compact_ = text;
    RemoveChar(compact_, ' ');
    cp1252::MakeLower(compact_);
    haveCompact_ = true;
  }
  return compact_;
}

bool KeywordMatcher::MatchKeywordExpression(const std::string& text,
                                            const std::string& expression,
                                            const std::string& mode) {
  KeywordTextForms forms;
  return MatchKeywordExpression(text, forms, expression, mode);
}

bool KeywordMatcher::MatchKeywordExpression(const std::string& text, KeywordTextForms& forms,
                                            const std::string& expression, const std::string& mode) {
  std::string expr = expression;
  std::string m = mode;
  if (expr.compare(0, 2, "OR") == 0) {
    m = "OR";
    expr.erase(0, 2);
  }
  if (expr.compare(0, 3, "AND") == 0) {
    m = "AND";
    expr.erase(0, 3);
  }
  LoweredText lowered(text, forms);
  if (m == "OR") return MatchAny(lowered, expr);
  if (m == "AND") return MatchAll(lowered, expr);
  return false;
}

bool KeywordMatcher::MatchAnyTerm(const std::string& text, const std::string& terms) {
  KeywordTextForms forms;
  LoweredText lowered(text, forms);
  return MatchAny(lowered, terms);
}

bool KeywordMatcher::MatchAllTerms(const std::string& text, const std::string& terms) {
  KeywordTextForms forms;
  LoweredText lowered(text, forms);
  return MatchAll(lowered, terms);
}

bool KeywordMatcher::MatchTerm(const std::string& text, const std::string& term) {
  KeywordTextForms forms;
  return LoweredText(text, forms).Contains(term);
}

void KeywordMatcher::SplitTermsPlain(const std::string& terms, std::vector<std::string>& list) {
  TextTool::Split(terms, ",", list, false);
}

void KeywordMatcher::SplitTermsQuoted(const std::string& terms, std::vector<std::string>& list) {
  bool outside = true;
  std::string current;
  for (char c : terms) {
    if (c == ',' && outside) {
      list.push_back(current);
      current.clear();
    } else if (c == '"') {
      outside = !outside;
      current += c;
    } else if (c == ' ' && outside) {
      // blanks between quoted words and commas do not belong to a term
    } else {
      current += c;
    }
  }
  if (!current.empty()) list.push_back(current);
}
