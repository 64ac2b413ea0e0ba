// The sales contract's template: German, within the rich-text subset of Qt's
// text engine (tables, cell colours, font tags). Placeholders "<!--name-->"
// stand once each; one that is not filled stays a comment and shows nothing.
#include "actions/ContractGenerator.h"

namespace {

constexpr const char* kTemplate = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Kolibra Tamaro Kaufvertrag Version 1.0</title>
</head>
<body>
<p><font face="verdana" size="4"><b>Kaufvertrag</b></font></p>
<table width="100%" cellspacing="0" cellpadding="2" border="0">
<tr>
<td valign="top" width="48%">
<table width="100%" cellspacing="1" cellpadding="2" border="0">
<tr><td><font face="verdana" size="3"><b><u>Verkäufer</u></b></font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_fullname--></font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_street--></font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_zipAndCity--></font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_phone--></font></td></tr>
<tr><td><font face="verdana" size="2">(Personal-)Ausweisnummer</font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_passportNumber--></font></td></tr>
<tr><td><font face="verdana" size="2">Geburtsdatum</font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--seller_birthday--></font></td></tr>
</table>
</td>
<td width="4%">&nbsp;</td>
<td valign="top" align="right" width="48%">
<table width="100%" cellspacing="1" cellpadding="2" border="0">
<tr><td align="right"><font face="verdana" size="3"><b><u>Käufer</u></b></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_name--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_street--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_city--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_phone--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_fax--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_owner--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_financialInstitution--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_swift--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_iban--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_court--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_tax_number--></font></td></tr>
<tr><td align="right" nowrap><font face="verdana" size="2"><!--company_salestax_number--></font></td></tr>
</table>
</td>
</tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">1.</font></td>
<td><font face="verdana" size="2">Verkäufer und Käufer schließen heute den folgenden Kaufvertrag. Der Käufer kauft das unten beschriebene Fahrzeug.</font></td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">2.</font></td>
<td>
<table width="100%" cellspacing="1" cellpadding="2" border="0">
<tr><td><font face="verdana" size="2">Fahrzeug / Fabrikat</font></td>
<td colspan="3" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--makeModelDescription--></font></td></tr>
<tr><td><font face="verdana" size="2">km-Stand / Laufleistung</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--mileage--></font></td>
<td><font face="verdana" size="2">Erstzulassung/Baujahr</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--firstRegistration--></font></td></tr>
<tr><td><font face="verdana" size="2">kW/PS</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--power--></font></td>
<td><font face="verdana" size="2">Nächster HU Termin</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--nextHuCheckDate--></font></td></tr>
<tr><td><font face="verdana" size="2">Amt. Kennzeichen</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--licencePlateNumber--></font></td>
<td><font face="verdana" size="2">Fahrgestell-Nummer</font></td>
<td width="30%" bgcolor="#f0f0f0"><font face="verdana" size="2"><!--indentificationNumber--></font></td></tr>
</table>
</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">3.</font></td>
<td><font face="verdana" size="2">Mit dem Fahrzeug übergibt der Verkäufer die Papiere des Fahrzeugbriefes Nr.:</font>
<table cellspacing="1" cellpadding="2" border="0"><tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--vehicleBriefNumber--></font></td></tr></table>
<font face="verdana" size="2">(bei einem stillgelegten Fahrzeug auch die Bescheinigung über die Stilllegung) sowie die Kennzeichen am</font>
<table cellspacing="1" cellpadding="2" border="0"><tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--sellDate--></font></td></tr></table>
</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">4.</font></td>
<td><font face="verdana" size="2">Das Fahrzeug ist unfallfrei, soweit im Folgenden keine Unfallschäden oder Vorschäden genannt sind:</font>
<table width="100%" cellspacing="1" cellpadding="2" border="0"><tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--accident--></font></td></tr></table>
</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">5.</font></td>
<td><font face="verdana" size="2">Mitverkauft wird das folgende Zubehör:</font>
<table width="100%" cellspacing="1" cellpadding="2" border="0">
<tr><td><font face="verdana" size="2">Stück/Menge</font></td><td><font face="verdana" size="2">Art</font></td>
<td><font face="verdana" size="2">Name/Typ/Model</font></td><td><font face="verdana" size="2">Ser.Nr. / Größe</font></td>
<td><font face="verdana" size="2">Kommentar</font></td></tr>
<tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--extras_amount--></font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--extras_kind--></font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--extras_name--></font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--extras_number--></font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--extras_comment--></font></td></tr>
</table>
</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">6.</font></td>
<td>
<table cellspacing="1" cellpadding="2" border="0">
<tr><td><font face="verdana" size="2">Der Kaufpreis beträgt:</font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--price--></font></td>
<td><font face="verdana" size="2">, in Worten</font></td>
<td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--priceInWords--></font></td></tr>
</table>
</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">7.</font></td>
<td><font face="verdana" size="2">Der Käufer meldet das Fahrzeug innerhalb von zehn Tagen nach der Übergabe ab oder auf sich um.</font></td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">8.</font></td>
<td><font face="verdana" size="2">Der Verkäufer versichert, dass das Fahrzeug sein Eigentum ist und dass keine Rechte Dritter daran bestehen.</font></td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">9.</font></td>
<td><font face="verdana" size="2">Bis zur vollständigen Zahlung des Kaufpreises bleibt das Fahrzeug Eigentum des Verkäufers.</font></td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">10.</font></td>
<td><font face="verdana" size="2">Das Fahrzeug wird unter Ausschluss jeder Gewährleistung und ohne Garantie verkauft.</font></td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="3" border="0">
<tr><td width="28" valign="top"><font face="verdana" size="2">11.</font></td>
<td><font face="verdana" size="2">Mündliche Abreden wurden nicht getroffen; Nebenabreden bedürfen der Schriftform. Nebenabreden:</font>
<table width="100%" cellspacing="1" cellpadding="2" border="0"><tr><td bgcolor="#f0f0f0"><font face="verdana" size="2"><!--additionalAggrements--></font></td></tr></table>
</td></tr>
</table>
<br>
<table width="100%" cellspacing="1" cellpadding="2" border="0">
<tr><td><font face="verdana" size="2">Ort</font></td><td></td><td><font face="verdana" size="2">Datum</font></td>
<td><font face="verdana" size="2">Unterschrift Käufer</font></td><td><font face="verdana" size="2">Unterschrift Verkäufer</font></td></tr>
<tr><td valign="top"><font face="verdana" size="2"><!--contract_city--></font></td>
<td valign="top"><font face="verdana" size="2">, den</font></td>
<td valign="top"><font face="verdana" size="2"><!--contract_date--></font></td>
<td rowspan="2" width="30%" bgcolor="#ffffff"><!--SignatureImage--></td>
<td rowspan="2" width="30%" bgcolor="#f0f0f0">&nbsp;</td></tr>
<tr><td colspan="3">&nbsp;</td></tr>
<tr><td colspan="5">&nbsp;</td></tr>
</table>
</body>
</html>
)";

}  // namespace

const std::string& ContractTemplate() {
  static const std::string text(kTemplate);
  return text;
}
