#pragma once
// The local detail page: when the dealer opens a Mobile hit found less than a
// minute ago (OpenVehicleThread, config/PageOpener.h), the marketplace may not
// show it yet, so a page is built from the hit's own data, written into the
// data folder's "HTML" folder as "<listing id>.html" and opened; after a
// while it reloads itself as the marketplace's detail page.
//
// Every text of the hit goes into the page HTML-escaped; pictures and the
// refresh take only web addresses. A page that cannot be written opens the
// listing's address instead.
//
// ShowLocalDetailPage runs on the page thread of the opened hit and reads a
// copy of the hit made when opening began; messages reach the dealer through
// ShowUserMessage (shown on the UI thread).
#include <memory>
#include <string>
#include <vector>

class CarContainer;
class OpenableHit;

// What the page takes from the settings.
struct DetailPageOptions {
  bool useMobileDealerWebpages = false;     // refresh after 30 s instead of 120 s
  std::vector<std::string> creditSuffixes;  // dropped from the description
};

// The options as the settings hold them now (any thread).
DetailPageOptions CurrentDetailPageOptions();
// The template "Detailansicht"; empty when it is missing.
std::string LoadDetailTemplate();
// The page for the hit from the template.
std::string BuildLocalDetailPage(const std::string& pageTemplate, const CarContainer& car,
                                 const DetailPageOptions& options);
// The page's file name: the listing id without the characters a file name
// must not hold (see ExposeValues::GetFileBaseName) nor control characters,
// at most 100 characters, and ".html"; "Fahrzeug.html" when nothing is left.
std::string LocalDetailPageFileName(const std::string& listingId);
// Builds, writes and opens the page (nothing for a null hit).
void ShowLocalDetailPage(const CarContainer* car);
// The page opener's entry (SetLocalDetailPageFunction): the page of the hit's
// copy; a hit without a copy opens its address.
void ShowLocalDetailPageFor(const std::shared_ptr<const OpenableHit>& hit);
