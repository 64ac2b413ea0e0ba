#pragma once
// ContractData: what the dealer typed into the contract dialog ("Kaufvertrag")
// for one sales contract - the seller's personal data and the details of
// vehicle and sale - plus the date of the contract. Each field fills the
// template placeholder of its own name (ContractGenerator.h). Texts are
// Windows-1252; an empty field prints as a non-breaking space.
//
// Made by the dialog's OK on the UI thread and handed to the contract
// generator; nothing of it is stored.
#include <ctime>
#include <string>

struct ContractData {
  // Every field empty, contract_date the local date of `now` ("%d.%m.%y").
  explicit ContractData(std::time_t now);

  std::string seller_fullname;
  std::string seller_street;
  std::string seller_zipAndCity;
  std::string seller_phone;
  std::string seller_passportNumber;
  std::string seller_birthday;
  std::string makeModelDescription;
  std::string mileage;
  std::string firstRegistration;
  std::string power;
  std::string nextHuCheckDate;
  std::string indentificationNumber;
  std::string licencePlateNumber;
  std::string vehicleBriefNumber;
  std::string sellDate;
  std::string accident;
  std::string extras_amount;
  std::string extras_kind;
  std::string extras_name;
  std::string extras_number;
  std::string extras_comment;
  std::string price;
  std::string priceInWords;
  std::string additionalAggrements;
  std::string contract_date;
};

// One typed field: its member (= placeholder name), the dialog's label, the
// edit id and the label id.
struct ContractDataField {
  std::string ContractData::*member;
  const char* name;
  const char* label;
  int editId;
  int labelId;
};
// The 24 typed fields in the record's order (the date is not typed).
extern const ContractDataField kContractDataFields[24];
