#pragma once
// Free-text expressions of an agent ("Freitext") matched against a vehicle text.
//
// An expression is a comma-separated list of terms, optionally led by the mode
// "OR" (any term must occur) or "AND" (every term must occur). An unquoted term
// is matched with all blanks removed from it and from the text ("vw golf" finds
// "VWGolf"); a term in double quotes keeps its blanks ("\"park distance\"").
// Matching ignores case under the Windows-1252 rules (umlauts included).
//
// Empty terms (",," in a list, "\"\"", or a term of blanks only) are ignored:
// they neither match in "OR" nor fail in "AND". An expression that holds no
// usable term at all (empty, blank, or empty terms only such as "OR,") places
// no restriction and matches every text in both modes, which is what agents
// without a free text rely on.
#include <string>
#include <vector>

// The forms of one text that the terms are looked for in (lower-cased;
// lower-cased without blanks), each made the first time a term needs it.
// Belongs to the caller, who hands the same text with it every time; a caller
// that matches one text against many expressions keeps one for it.
class KeywordTextForms {
 public:
  const std::string& Form(const std::string& text, bool quoted);

 private:
  std::string lower_, compact_;
  bool haveLower_ = false, haveCompact_ = false;
};

class KeywordMatcher {
 public:
  // True when `text` matches `expression`; `mode` ("AND" or "OR") applies unless
  // the expression begins with "OR" or "AND" (capitals). Any other mode: false.
  static bool MatchKeywordExpression(const std::string& text, const std::string& expression,
                                     const std::string& mode = "AND");
  // The same with the text's forms kept by the caller (`forms` belongs to `text`).
  static bool MatchKeywordExpression(const std::string& text, KeywordTextForms& forms,
                                     const std::string& expression, const std::string& mode);
  // True when at least one non-empty term of the list occurs in the text, or
  // when the list holds no non-empty term.
  static bool MatchAnyTerm(const std::string& text, const std::string& terms);
  // True unless a non-empty term of the list is missing from the text.
  static bool MatchAllTerms(const std::string& text, const std::string& terms);
  // True when the term occurs in the text; a term that is empty once its blanks
  // (unquoted) or quotes (quoted) are removed occurs nowhere.
  static bool MatchTerm(const std::string& text, const std::string& term);
  // The list split at "," without empty parts.
  static void SplitTermsPlain(const std::string& terms, std::vector<std::string>& list);
  // The list split at "," outside double quotes; blanks outside quotes are
  // dropped, the quotes stay in the terms, ",," gives an empty term.
  static void SplitTermsQuoted(const std::string& terms, std::vector<std::string>& list);
};

// The one matcher every caller goes through.
extern const KeywordMatcher theKeywordMatcher;

// Shorthand for theKeywordMatcher.MatchKeywordExpression.
inline bool MatchKeywordExpression(const std::string& text, const std::string& expression,
                                   const std::string& mode = "AND") {
  return KeywordMatcher::MatchKeywordExpression(text, expression, mode);
}
