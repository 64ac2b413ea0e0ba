#pragma once
// ExposeGenerator: the offer (exposé) of one hit - "Angebot erstellen..." of
// the hit lists and the Parkdeck window. It fills ExposeValues from the hit,
// lets the dealer check and edit them in the dialog "Angebot erstellen"
// (dlg_expose, run through the hooks), fills the built-in page template with
// the result, writes "<listing id>_expose.html" into the data folder's "HTML"
// folder and opens it in the dealer's browser.
//
// Every text goes into the page HTML-escaped; the picture is taken only as a
// web address or as a local file (a "file:" URL); the line breaks and the
// picture element are the page's own markup, added after escaping.
//
// The main window owns one generator and hands it to the vehicle actions as
// their `offer`. UI thread only; the browser opens on a thread of its own.
#include <functional>
#include <optional>
#include <string>

#include "actions/ExposeValues.h"
#include "actions/VehicleActionNeighbours.h"

class ExposeGenerator final : public OfferCreator {
 public:
  struct Hooks {
    // Runs the dialog modally with the values: its result values after
    // "Erstellen", nothing when cancelled. Without it nothing is made.
    std::function<std::optional<ExposeValues>(const ExposeValues& values)> runDialog;
    // Tells the dealer (the program's message box).
    std::function<void(const std::string& text)> showMessage;
    // Opens the page's URL; empty: StartOpenUrlThread.
    std::function<void(const std::string& url)> openUrl;
  };

  explicit ExposeGenerator(Hooks hooks);

  // The whole road for one hit (the caller keeps the hit).
  void CreateExpose(const CarContainer& vehicle) override;
  // The same for a shared hit: the dialog's reload writes the rebuilt detail
  // URL back into it (ExposeValues::Record).
  void CreateExposeOf(const CarContainerPtr& vehicle) override;

  // The template text up to its first "</html>"; empty when the template is
  // missing or has no "</html>".
  static std::string LoadTemplate();
  // The page: the template's placeholder comments replaced by the escaped
  // values, Text's line feeds as "</br>", the first picture of Bild as an
  // image 500 pixels wide ("_23.JPG" names become "_27.JPG").
  static std::string FillTemplate(const std::string& pageTemplate, const ExposeValues& values);
  // GetHtmlFolder() + "/" + GetFileBaseName() + "_expose.html".
  static std::string PagePath(const ExposeValues& values);
  // Writes the page; false (and the dealer told) when it could not be written.
  bool WriteExpose(const std::string& page, const ExposeValues& values);
  // Opens the written page in the browser.
  void OpenExpose(const ExposeValues& values);

 private:
  void Tell(const std::string& text) const;
  // The dialog with the values, then the page made from its result.
  void Run(const ExposeValues& values);

  Hooks hooks_;
};
