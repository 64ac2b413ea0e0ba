#pragma once
// The sales contract ("Kaufvertrag") as a page: the built-in template filled
// with the contract data the dealer typed (seller, vehicle, sale) and the
// dealer's company data (the buyer). The dialogs side (dlg_contract.h) lays
// the page out with Qt's rich-text engine, previews and prints it.
//
// A pure function of its inputs, called on the UI thread: every call starts
// from the constant template, so no contract leaves anything for the next.
#include <string>

#include "actions/ContractConfig.h"
#include "actions/ContractData.h"

// The resource name under which the caller registers the stamp/signature
// picture; the buyer's signature cell shows it when `withSignature` is set.
inline constexpr const char* kContractSignatureResource = "tamaro-signature";

// The filled page in UTF-8. Every inserted value is HTML-escaped and
// converted from Windows-1252 as a whole; an empty seller or vehicle field
// shows a non-breaking space. The buyer block shows name, street and
// "zip city" always, the labelled lines ("Telefon: ", "Telefax: ", ...), the
// bank and the owner only when they are filled; the place of the contract is
// the company's city.
std::string FillContractHtml(const ContractData& data, const ContractConfigValues& company, bool withSignature);

// The template itself (Windows-1252, placeholders "<!--name-->").
const std::string& ContractTemplate();
