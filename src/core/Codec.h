#pragma once
// Text codecs for what the marketplaces deliver: HTML entities, JSON escapes,
// UTF-8 bytes read as 8-bit text and percent-encoded parts, turned into the
// Windows-1252 text the program keeps; and the way back for texts that go into
// generated HTML and into search URLs.
//
// Each codec is a fixed, ordered list of whole-text replacements. The order
// matters: a later step sees what the earlier ones wrote. Stored hashes and
// tokens are built from these results, so every pair and its place bind.
#include <string>
#include <string_view>

// Cleans a text cut out of a page, feed or service answer before it becomes a
// field of a hit: entities and escapes become Windows-1252 letters (or plain
// letters), "<", ">", "&nbsp;" and "&quot;" become blanks, control characters
// and every byte above 127 except ä ö ü Ä Ö Ü ß € are dropped (so the result is
// one line), runs of blanks collapse and both ends are trimmed; a UTF-8
// character the code page lacks (above U+00FF) becomes one "?" first. With
// cutTo255 set only the first 255 characters remain.
std::string DecodeHtmlEntities(std::string_view text, bool cutTo255);
// The same for a text that is not needed afterwards: a clean one is trimmed in place.
std::string DecodeHtmlEntities(std::string&& text, bool cutTo255);
// DecodeHtmlEntities's result as a view: of `text` itself where cleaning
// only trims it (the usual field of a feed), otherwise of `scratch`, which
// then holds the full result. Valid as long as both.
std::string_view DecodeHtmlEntitiesView(std::string_view text, bool cutTo255, std::string& scratch);
inline std::string DecodeHtmlEntities(const char* text, bool cutTo255) {
  return DecodeHtmlEntities(std::string_view(text), cutTo255);
}

// Repairs the character set only: UTF-8 sequences and common entities become
// Windows-1252 characters; line structure and all other characters stay.
std::string DecodeHtmlEntitiesShort(std::string_view text);
// The same for a text that is not needed afterwards: a clean one is handed back without a copy.
std::string DecodeHtmlEntitiesShort(std::string&& text);
// DecodeHtmlEntitiesShort, and besides every further UTF-8 character that
// Windows-1252 has (the euro sign, dashes, curly quotes, accented letters)
// becomes its byte; a UTF-8 character the code page lacks (above U+00FF)
// becomes one "?", and any broken sequence stays as it is. The characters DecodeHtmlEntitiesShort itself
// turns into one byte keep what it makes of them. The feed readers' data sets
// go through it. Never longer than `text`.
std::string RepairCharacterSet(std::string_view text);

// Writes "&", "<", ">", the quotes, the umlauts, é, € and ß as HTML entities
// for the local detail page of a hit.
std::string EncodeHtmlEntities(std::string_view text);

// Percent-encodes a search word for a marketplace's search URL: blanks, the
// accented letters (as UTF-8) and every character that could change the query
// ("%", "+", "&", "=", "#", "?").
std::string UrlEncodeText(std::string_view text);

// Removes the simple formatting tags (<b>, <li>, <span>, <ul>, <strong>, <br/>
// and their closing forms) and turns "&nbsp;" into a blank. Tags with
// attributes and upper-case tags stay.
std::string StripHtmlTags(std::string_view text);
// The same for a text that is not needed afterwards, changed in place.
std::string StripHtmlTags(std::string&& text);
inline std::string StripHtmlTags(const char* text) { return StripHtmlTags(std::string_view(text)); }

// The MD5 digest of the bytes as 32 lower-case hex digits (OpenSSL).
std::string Md5Hex(std::string_view bytes);
