/*
 * Builds the main, system and context menus as trees of entries holding a text, a command id and
 * children, with separators between groups. BuildMainMenu returns the full menu; PrepareMainMenu
 * and ApplyAuctionMenuItems then reword or remove entries in it, found by command id rather than
 * by position or text. The two touch different ids, so their order does not matter. In a text, the
 * part after a tab is the shortcut, which MenuItemCaption and MenuItemShortcut split off.
 */
#include "app/MainMenuModel.h"

namespace {

using E = MenuEntry;

// The Mobile marketplace's submenus are named after its web address.
constexpr const char* kMobileCaption = "mobile.de";

MenuModel FileMenu() {
  return {E::Command("Suchparameter laden...", ID_FILE_LOAD),
          E::Command("Suchparameter hinzufügen...", ID_FILE_ADD),
          E::Command("Suchparameter speichern\tF2", ID_FILE_SAVE),
          E::Command("Suchparameter speichern unter ...", ID_FILE_SAVE_AS),
          E::Separator(),
          E::Command("Falvor-Filter für BCA-Agenten importieren ...", ID_IMPORT_FALVOR_FILTER),
          E::Separator(),
          E::Command("Beenden", ID_FILE_EXIT)};
}

// Holds the complete set of searches: PrepareMainMenu later drops both autoanzeigen.de entries and
// trucks.nl, and ApplyAuctionMenuItems may drop the BCA entry. Each provider and vehicle kind has
// an id of its own, so equal captions such as "Anhänger" or "Busse" lead to different commands.
MenuModel SearchMenu() {
  MenuModel pkw = {E::Command("PKW Suche", ID_NEWAGENT_PKWMASTER),
                   E::Separator(),
                   E::Command("AutoScout24\tAlt Gr + A", ID_NEWAGENT_AUTOSCOUT),
                   E::Command(std::string(kMobileCaption) + "\tAlt Gr + M", ID_NEWAGENT_MOBILE),
                   E::Command("Classic Driver", ID_NEWAGENT_CLASSICDRIVER),
                   E::Command("BCA Autoauktionen", ID_NEWAGENT_BCA),
                   E::Command("easyautosale", ID_NEWAGENT_EASYAUTOSALE)};
  MenuModel mobileTrucks = {E::Command("Alle LKW u. Nutzfahrzeuge", ID_NEWAGENT_MOBILE_ALLELKW),
                            E::Separator(),
                            E::Command("LKW bis 7,5t", ID_NEWAGENT_MOBILE_LKW_UPTO7500),
                            E::Command("LKW über 7,5t", ID_NEWAGENT_MOBILE_LKW_OVER7500),
                            E::Command("Sattelzugmaschinen", ID_NEWAGENT_MOBILE_SZM),
                            E::Command("Anhänger", ID_NEWAGENT_MOBILE_ANHAENGER),
                            E::Command("Auflieger", ID_NEWAGENT_MOBILE_AUFLIEGER),
                            E::Command("Baumaschinen", ID_NEWAGENT_MOBILE_BAUMASCHINEN),
                            E::Command("Busse", ID_NEWAGENT_MOBILE_BUSSE)};
  MenuModel truckscout = {E::Command("LKW", ID_NEWAGENT_TRUCKSCOUT_LKW),
                          E::Command("Transporter", ID_NEWAGENT_TRUCKSCOUT_TRANSPORTER),
                          E::Command("SZM", ID_NEWAGENT_TRUCKSCOUT_SZM),
                          E::Command("Anhänger", ID_NEWAGENT_TRUCKSCOUT_ANHAENGER),
                          E::Command("Auflieger", ID_NEWAGENT_TRUCKSCOUT_AUFLIEGER),
                          E::Command("Baumaschinen", ID_NEWAGENT_TRUCKSCOUT_BAUMASCHINEN),
                          E::Command("Busse", ID_NEWAGENT_TRUCKSCOUT_BUSSE)};
  MenuModel trucks = {E::Popup(kMobileCaption, std::move(mobileTrucks)), E::Popup("Truckscout", std::move(truckscout)),
                      E::Command("trucks.nl", ID_NEWAGENT_TRUCKSNL)};
  MenuModel bikes = {E::Command("AutoScout24 (Moto)", ID_NEWAGENT_AUTOSCOUT_MOTO),
                     E::Command("autoanzeigen.de", ID_NEWAGENT_AUTOANZEIGEN_MOTORRAD),
                     E::Command(kMobileCaption, ID_NEWAGENT_MOBILE_MOTORRAD)};
  MenuModel caravans = {E::Command("autoanzeigen.de", ID_NEWAGENT_AUTOANZEIGEN_WOHN),
                        E::Command("AutoScout24 (Wohn)", ID_NEWAGENT_TRUCKSCOUT_WOHN),
                        E::Popup("Caraworld", {E::Command("Wohnwagen und Caravans", ID_NEWAGENT_CARAWORLD_WOHNWAGEN),
                                               E::Command("Wohn- und Reisemobile", ID_NEWAGENT_CARAWORLD_REISEMOBILE)}),
                        E::Command(kMobileCaption, ID_NEWAGENT_MOBILE_WOHN)};
  return {E::Popup("PKW", std::move(pkw)), E::Popup("LKW + Nutzfahrzeuge", std::move(trucks)),
          E::Popup("Motorräder", std::move(bikes)), E::Popup("Wohnwagen + Wohnmobile", std::move(caravans))};
}

// ApplyAuctionMenuItems may take out the auctions entry; it stands inside a group, so no separator
// is left doubled.
MenuModel ManageMenu() {
  return {E::Command("Bestandsverwaltung anzeigen...\tF4", ID_SHOW_STOCK),
          E::Command("Auktionen anzeigen...", ID_SHOW_AUCTIONS),
          E::Command("Unterdrückte Inserate anzeigen", ID_SHOW_SUPPRESSED),
          E::Separator(),
          E::Command("Parkplatz anzeigen\tF3", ID_SHOW_PARKDECK),
          E::Command("Parkplatz aktualisieren", ID_UPDATE_PARKDECK),
          E::Command("Parkplatz leeren", ID_EMPTY_PARKDECK),
          E::Separator(),
          E::Command("Trefferarchiv speichern", ID_ARCHIVE_SAVE),
          E::Command("Trefferarchiv laden", ID_ARCHIVE_LOAD),
          E::Command("Trefferarchiv anzeigen...", ID_ARCHIVE_SHOW),
          E::Separator(),
          E::Command("Suchergebnisse als CSV exportieren", ID_EXPORT_CSV),
          E::Command("Suchergebnisse als HTML exportieren", ID_EXPORT_HTML)};
}

MenuModel ExtrasMenu() {
  return {E::Command("Optionen...", ID_OPTIONS),
          E::Command("Zusätzliche Filter...", ID_ADDITIONAL_FILTERS),
          E::Command("E-Mail Versand konfigurieren...", ID_MAIL_CONFIG),
          E::Command("Proxy Server konfigurieren...", ID_PROXY_CONFIG),
          E::Command("Kaufvertragsdaten...", ID_CONTRACT_CONFIG),
          E::Command("Plug-in Verwaltung...", ID_PLUGIN_MANAGER),
          E::Separator(),
          E::Command("Ganzer Bildschirm", ID_FULLSCREEN),
          E::Command("In Tray minimieren", ID_MINIMIZE_TO_TRAY),
          E::Separator(),
          E::Command("Kolibra Homepage", ID_HOMEPAGE),
          E::Command("Phoner Homepage", ID_PHONER_HOMEPAGE),
          E::Command("Partner-Webseite", ID_PARTNER_WEBSITE),
          E::Separator(),
          E::Command("Info über Kolibra Tamaro...", ID_ABOUT)};
}

MenuModel SupportMenu() {
  return {E::Command("Fernwartung starten", ID_REMOTE_SUPPORT),
          E::Separator(),
          E::Command("Suchparameter und Konfiguration einsenden", ID_SEND_SEARCHPARAMETERS),
          E::Command("Fehlerprotokolle einsenden", ID_SEND_ERRORLOGS),
          E::Separator(),
          E::Command("Datenverzeichnis öffnen", ID_OPEN_DATADIR)};
}

// Searches depth first and returns the first match, an entry before its children. Separators are
// skipped whatever id they carry, but popups are compared like commands, so the id looked for must
// not be one a popup carries. The pointer leads into the menu itself and is dead once that entry
// is removed.
MenuEntry* FindMutable(MenuModel& menu, int id) {
  for (MenuEntry& e : menu) {
    if (!e.separator && e.id == id) return &e;
    if (MenuEntry* inner = FindMutable(e.children, id)) return inner;
  }
  return nullptr;
}

}  // namespace

// Gives a new tree on each call, so edits to one menu do not show in the next.
MenuModel BuildMainMenu() {
  return {E::Popup("Datei", FileMenu()), E::Popup("Fahrzeugsuche", SearchMenu()),
          E::Popup("Verwaltung", ManageMenu()), E::Popup("Extras", ExtrasMenu()), E::Popup("Support", SupportMenu())};
}

// An id that is not in the menu is passed over, so a second run changes nothing. The new text
// replaces the whole old one; a shortcut after a tab would be lost, but these three have none.
void PrepareMainMenu(MenuModel& menu) {
  if (MenuEntry* e = FindMutable(menu, ID_HOMEPAGE)) e->text = "Homepage";
  if (MenuEntry* e = FindMutable(menu, ID_NEWAGENT_TRUCKSCOUT_SZM)) e->text = "Sattelzugmaschinen";
  if (MenuEntry* e = FindMutable(menu, ID_FILE_LOAD)) e->text = "Suchparameter laden";
  RemoveMenuCommand(menu, ID_NEWAGENT_AUTOANZEIGEN_MOTORRAD);
  RemoveMenuCommand(menu, ID_NEWAGENT_AUTOANZEIGEN_WOHN);
  RemoveMenuCommand(menu, ID_NEWAGENT_TRUCKSNL);
}

// Works one way: with true the menu stays as it is, and entries removed by an earlier false come
// back only in a newly built menu.
void ApplyAuctionMenuItems(MenuModel& menu, bool filterBcaVehicles) {
  if (filterBcaVehicles) return;
  RemoveMenuCommand(menu, ID_SHOW_AUCTIONS);
  RemoveMenuCommand(menu, ID_NEWAGENT_BCA);
}

// Returns one popup entry, not a list. The title is copied into the first caption, so a menu built
// earlier keeps the old title; a tab in it would be taken for the start of a shortcut.
MenuEntry BuildSystemMenu(const std::string& windowTitle) {
  return E::Popup("System",
                  {E::Command("Info über " + windowTitle, IDM_ABOUTBOX),
                   E::Command("BCA-Livesuche ausführen", IDM_BCA_LIVESEARCH),
                   E::Popup("Service", {E::Command("Akustisches Signal Testen", IDM_TESTSOUND),
                                        E::Command("Ansicht zurücksetzen", IDM_RESETVIEW)}),
                   E::Popup("Agenten", {E::Command("Agenten färben", IDM_COLOR_AGENTS),
                                        E::Command("Agentenfarbe entfernen", IDM_REMOVE_AGENT_COLORS),
                                        E::Separator(),
                                        E::Command("Alle Agenten aktivieren", IDM_ACTIVATE_ALL_AGENTS),
                                        E::Command("Alle Agenten deaktivieren", IDM_DEACTIVATE_ALL_AGENTS),
                                        E::Separator(),
                                        E::Command("Auktionen-Filter für alle Agenten aktivieren", IDM_AUCTIONFILTER_ON),
                                        E::Command("Auktionen-Filter für alle Agenten deaktivieren",
                                                   IDM_AUCTIONFILTER_OFF)})});
}

MenuModel BuildAgentListContextMenu() {
  return {E::Command("Agent bearbeiten", ID_AGENT_EDIT),
          E::Command("Suchergebnisse im Browser öffnen", ID_AGENT_OPENRESULTS),
          E::Command("Bestandsverwaltung anzeigen", ID_AGENT_SHOWSTOCK),
          E::Separator(),
          E::Command("Agent kopieren", ID_AGENT_COPY),
          E::Separator(),
          E::Command("Agent löschen", ID_AGENT_DELETE)};
}

namespace {

// Menus 221 and 504 hold the same items under their own command ids.
struct HitMenuIds {
  // HitMenu's callers fill these by position. All are of type int, so two swapped ids compile and
  // tie an item to the wrong command; a new field needs its id at the same place in both lists.
  int open, seen, mail, call, route, park, offer, contract, pricing, deleteSelected, deleteAll, showAgent;
};

// parkCaption is the one text that differs between the two menus: with an ellipsis in the hit
// list, without in the result grid.
MenuModel HitMenu(const HitMenuIds& ids, const char* parkCaption) {
  return {E::Command("Fahrzeug im Browser öffnen", ids.open),
          E::Command("Fahrzeug als gesehen markieren", ids.seen),
          E::Command("Als eMail versenden", ids.mail),
          E::Command("Anbieter anrufen", ids.call),
          E::Command("Route anzeigen...", ids.route),
          E::Command(parkCaption, ids.park),
          E::Command("Angebot erstellen...", ids.offer),
          E::Command("Kaufvertrag erstellen...", ids.contract),
          E::Command("Fahrzeug einpreisen...", ids.pricing),
          E::Separator(),
          E::Command("Auswahl löschen", ids.deleteSelected),
          E::Command("Alle löschen", ids.deleteAll),
          E::Separator(),
          E::Command("Suchagent anzeigen", ids.showAgent)};
}

}  // namespace

MenuModel BuildHitListContextMenu() {
  return HitMenu({ID_HITLIST_OPENVEHICLE, ID_HITLIST_MARKSEEN, ID_HITLIST_SENDMAIL, ID_HITLIST_CALLSELLER,
                  ID_HITLIST_ROUTE, ID_HITLIST_PARK, ID_HITLIST_CREATEOFFER, ID_HITLIST_CREATECONTRACT,
                  ID_HITLIST_PRICING, ID_HITLIST_DELETESELECTED, ID_HITLIST_DELETEALL, ID_HITLIST_SHOWAGENT},
                 "Fahrzeug parken...");
}

MenuModel BuildResultGridContextMenu() {
  return HitMenu({ID_ZRLIST_OPENVEHICLE, ID_ZRLIST_MARKSEEN, ID_ZRLIST_SENDMAIL, ID_ZRLIST_CALLSELLER,
                  ID_ZRLIST_ROUTE, ID_ZRLIST_PARK, ID_ZRLIST_CREATEOFFER, ID_ZRLIST_CREATECONTRACT,
                  ID_ZRLIST_PRICING, ID_ZRLIST_DELETESELECTED, ID_ZRLIST_DELETEALL, ID_ZRLIST_SHOWAGENT},
                 "Fahrzeug parken");
}

const MenuEntry* FindMenuCommand(const MenuModel& menu, int id) {
  // The cast lets both lookups share one search. FindMutable itself changes nothing, and the
  // result is const again for the caller.
  return FindMutable(const_cast<MenuModel&>(menu), id);
}

// Removes every entry with the id at all depths, where FindMenuCommand stops at the first. A
// removed entry takes its children with it; a popup that loses its last child and the separators
// around a removed item stay.
bool RemoveMenuCommand(MenuModel& menu, int id) {
  bool found = false;
  for (auto it = menu.begin(); it != menu.end();) {
    if (!it->separator && it->id == id) {
      // erase returns the entry after the removed one, so the loop must not step forward again, or
      // that entry would be skipped.
      it = menu.erase(it);
      found = true;
      continue;
    }
    // The call comes before the flag is looked at, so the search goes on in the other submenus
    // after a find.
    if (RemoveMenuCommand(it->children, id)) found = true;
    ++it;
  }
  return found;
}

// Without a tab find gives npos, and substr then takes the whole text.
std::string MenuItemCaption(const MenuEntry& entry) { return entry.text.substr(0, entry.text.find('\t')); }

std::string MenuItemShortcut(const MenuEntry& entry) {
  const auto tab = entry.text.find('\t');
  // The test is needed: npos + 1 wraps to 0, and the whole caption would come back as the
  // shortcut. "Suchparameter speichern\tF2" gives "F2".
  return tab == std::string::npos ? std::string() : entry.text.substr(tab + 1);
}
