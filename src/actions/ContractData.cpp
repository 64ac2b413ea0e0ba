#include "actions/ContractData.h"

#include "core/DateText.h"

const ContractDataField kContractDataFields[24] = {
    {&ContractData::seller_fullname, "seller_fullname", "Vor - und Zuname, Firma", 1121, 1546},
    {&ContractData::seller_street, "seller_street", "Straße und Hausnummer", 1538, 1362},
    {&ContractData::seller_zipAndCity, "seller_zipAndCity", "Postletzahl und Ort", 1366, 1364},
    {&ContractData::seller_phone, "seller_phone", "Telefon", 1539, 1524},
    {&ContractData::seller_passportNumber, "seller_passportNumber", "(Personal) Ausweisnummer", 1584, 1567},
    {&ContractData::seller_birthday, "seller_birthday", "Geburtsdatum", 1586, 1569},
    {&ContractData::makeModelDescription, "makeModelDescription", "Fahrzeug/Fabrikat", 1578, 1560},
    {&ContractData::mileage, "mileage", "Laufleistung", 1581, 1561},
    {&ContractData::firstRegistration, "firstRegistration", "Erstzulassung/Baujahr", 1583, 1565},
    {&ContractData::power, "power", "Leistung", 1582, 1563},
    {&ContractData::nextHuCheckDate, "nextHuCheckDate", "Nächster HU Termin", 1585, 1568},
    {&ContractData::indentificationNumber, "indentificationNumber", "Fahrgestell-Nummer", 1555, 1588},
    {&ContractData::licencePlateNumber, "licencePlateNumber", "Amtliches Kennzeichen", 1587, 1570},
    {&ContractData::vehicleBriefNumber, "vehicleBriefNumber", "Fahrzeugbriefnummer", 1580, 1579},
    {&ContractData::sellDate, "sellDate", "Übergabetermin", 1173, 1562},
    {&ContractData::accident, "accident", "Unfall oder Vorschäden", 1547, 1571},
    {&ContractData::extras_amount, "extras_amount", "Stück/Menge", 1550, 1573},
    {&ContractData::extras_kind, "extras_kind", "Art", 1551, 1574},
    {&ContractData::extras_name, "extras_name", "Name/Typ/Modell", 1549, 1575},
    {&ContractData::extras_number, "extras_number", "Nr./Größe", 1552, 1576},
    {&ContractData::extras_comment, "extras_comment", "Kommentar", 1548, 1577},
    {&ContractData::price, "price", "Verkaufspreis", 1553, 1564},
    {&ContractData::priceInWords, "priceInWords", "Verkaufspreis in Worten", 1554, 1566},
    {&ContractData::additionalAggrements, "additionalAggrements", "Mündliche Vereinbarungen", 1557, 1535},
};

ContractData::ContractData(std::time_t now) : contract_date(FormatLocalTimeText(now, "%d.%m.%y")) {}
