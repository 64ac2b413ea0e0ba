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

bool IsEmptyTerm(const std::string& term) { return NormalizedTerm(term).empty(); }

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

}  // namespace

bool KeywordMatcher::MatchKeywordExpression(const std::string& text,
                                            const std::string& expression,
                                            const std::string& mode) {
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
  if (m == "OR") return MatchAnyTerm(text, expr);
  if (m == "AND") return MatchAllTerms(text, expr);
  return false;
}

bool KeywordMatcher::MatchAnyTerm(const std::string& text, const std::string& terms) {
  // Empty terms never match; an expression without any usable term restricts
  // nothing, exactly as it does for AND.
  bool any = false, usable = false;
  for (const std::string& term : TermsOf(terms)) {
    if (IsEmptyTerm(term)) continue;
    usable = true;
    if (MatchTerm(text, term)) any = true;
  }
  return any || !usable;
}

bool KeywordMatcher::MatchAllTerms(const std::string& text, const std::string& terms) {
  for (const std::string& term : TermsOf(terms)) {
    if (IsEmptyTerm(term)) continue;
    if (!MatchTerm(text, term)) return false;
  }
  return true;
}

bool KeywordMatcher::MatchTerm(const std::string& text, const std::string& term) {
  std::string t = text;
  if (term.find('"') == std::string::npos) RemoveChar(t, ' ');
  const std::string n = NormalizedTerm(term);
  if (n.empty()) return false;
  return cp1252::Lower(t).find(cp1252::Lower(n)) != std::string::npos;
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
