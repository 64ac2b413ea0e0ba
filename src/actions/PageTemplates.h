#pragma once
// What the two pages made from a hit share - the exposé (ExposeGenerator.h)
// and the local detail page (LocalDetailPage.h): their built-in templates,
// where the pages are written, the file URL by which the browser opens them,
// and the check that lets only web addresses into their links and pictures.
//
// Stateless; any thread.
#include <string>

// The built-in page templates (Qt resources ":/XMLFILES/<id>").
inline constexpr int kExposeTemplateId = 393;
inline constexpr int kDetailTemplateId = 350;
// The text of a template; empty when there is none with this id.
std::string LoadPageTemplate(int id);

// Puts another text in place of a built-in template while it lives (tests:
// an empty text stands for a missing template). One at a time per id.
class ScopedPageTemplate {
 public:
  ScopedPageTemplate(int id, std::string text);
  ~ScopedPageTemplate();
  ScopedPageTemplate(const ScopedPageTemplate&) = delete;
  ScopedPageTemplate& operator=(const ScopedPageTemplate&) = delete;

 private:
  int id_;
};

// The dealer's message when a template is missing.
inline constexpr const char* kTemplateMissingMessage = "Ein Fehler ist aufgetreten.\n Webseitenvorlage nicht gefunden";

// GetHtmlFolder() + "/" + fileName.
std::string HtmlPagePath(const std::string& fileName);
// Writes the page (folder made when missing) through AtomicWriteFile; false
// with the reason in `error` when it could not be written.
bool WritePageFile(const std::string& path, const std::string& page, std::string* error);
// The "file:" URL of a local path (file-system bytes), percent-encoded.
std::string LocalFileUrl(const std::string& path);

// `url` trimmed when it is an http or https address, else empty: what may
// stand in a link, a picture source or a refresh of a page.
std::string WebAddressOnly(const std::string& url);
