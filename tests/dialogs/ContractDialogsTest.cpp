// The sales contract's dialogs offscreen: "Kaufvertragsdaten" (OK saves,
// Abbrechen keeps, the picture chooser), "Kaufvertrag" with its 24 fields
// and the prefill from a hit, and a filled contract printed to a PDF.
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../ui/UiTestHelpers.h"
#include "actions/ContractConfig.h"
#include "actions/ContractGenerator.h"
#include "core/CarContainer.h"
#include "core/DataFolders.h"
#include "dialogs/actions/dlg_ContractConfig.h"
#include "dialogs/actions/dlg_contract.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace fs = std::filesystem;

namespace {

// Runs the company data form, the contract form and the contract printer against a temporary data
// folder. The company data goes from the form into a ContractConfig and its file, the contract
// form turns a hit and the typed text into a ContractData, and ContractPrinter joins both into a
// text document for preview or print. Buttons are clicked by number, 1 for OK and 2 for Abbrechen.
// Answers to dialogs that open during a call are arranged before that call. File pickers and the
// preview are replaced by callbacks, so the tests need no user.
class ContractDialogs : public ::testing::Test {
 protected:
  // The data_ member is constructed before SetUp runs, so the folders are created inside the
  // scoped data folder.
  void SetUp() override { ASSERT_TRUE(CreateDataFolders()); }
  ScopedDataDir data_;
};

ContractConfigValues Company() {
  ContractConfigValues c;
  // The texts are Windows-1252 bytes, FC for "ü" and DF for "ß". The literals are split because a
  // hex escape takes in every hex digit that follows, and the next letters "d" and "e" are such
  // digits.
  c.companyName = "Autohaus S\xFC" "d & Co";
  c.street = "Ringstra\xDF" "e 9";
  c.zipCode = "10115";
  c.city = "Berlin";
  c.phone = "030 1";
  c.mobilPhone = "0171 2";
  c.fax = "030 3";
  c.owner = "Hans S\xFC" "d";
  c.tradeRegister = "HRB 7";
  c.court = "Charlottenburg";
  c.taxNumber = "27/1";
  c.salesTaxId = "DE1";
  c.swiftNumber = "BELADEBEXXX";
  c.iban = "DE89";
  c.financialInstitution = "Sparkasse";
  c.signaturPicture = "/bilder/stempel.jpg";
  c.companyLogoPicture = "/bilder/logo.png";
  return c;
}

// ---- Kaufvertragsdaten ----

TEST_F(ContractDialogs, CompanyDataOkSavesEveryShownFieldAndKeepsTheLogo) {
  ContractConfig config;
  config.Values() = Company();
  dlg_ContractConfig dlg(config);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(FromQString(dlg.windowTitle()), "Kaufvertragsdaten");
  // Every field but the logo is shown in its edit, under its label.
  int shown = 0;
  for (const ContractConfigField& f : kContractConfigFields) {
    // An editId of 0 marks the field without a control, the logo. It is skipped here but must
    // still survive OK, which the comparison with all of Company() further down proves.
    if (f.editId == 0) continue;
    ++shown;
    ASSERT_NE(dlg.Edit(f.editId), nullptr) << f.element;
    EXPECT_EQ(FromQString(dlg.Edit(f.editId)->text()), config.Values().*f.member) << f.element;
  }
  EXPECT_EQ(shown, 16);
  EXPECT_EQ(static_cast<int>(dlg.findChildren<CColorStatic*>().size()), 16);
  for (const char* label : {"Firma (lt. HGB/Gewerbeeintrag)", "Postleitzahl", "Stempel/Unterschrift (Bild)"}) {
    bool found = false;
    for (const CColorStatic* l : dlg.findChildren<CColorStatic*>()) found |= FromQString(l->text()) == label;
    EXPECT_TRUE(found) << label;
  }
  ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_ContractConfig.png"))));

  // The characters "<" and "&" are there to show that the saved file gives them back unchanged.
  // The edit emptied in the next line is the IBAN, which must be stored as empty and not keep its
  // old value.
  dlg.Edit(1537)->setText(QStringLiteral("Neue Firma <& Söhne>"));
  dlg.Edit(1174)->setText(QString());
  FindControl<QPushButton>(&dlg, 1)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // A second object reads the file back, so the check does not rest on the values the dialog left
  // in memory.
  ContractConfig saved;
  ASSERT_TRUE(saved.Load());
  ContractConfigValues expected = Company();
  expected.companyName = "Neue Firma <& S\xF6hne>";
  expected.iban.clear();
  EXPECT_EQ(saved.Values(), expected);
  EXPECT_EQ(config.Values(), expected);
}

TEST_F(ContractDialogs, CompanyDataRefusesACharacterWithoutAFormAndNamesItsField) {
  // The last number is the place of the character, counted from 1: "Autohaus " has nine
  // characters, so U+0141 is the tenth. That text also ends in a second unstorable letter, but the
  // message names the first one. U+1F600 takes two UTF-16 units and must be reported as one
  // character.
  const UnstorableTyping cases[] = {
      {1537, u"Autohaus \u0141\u00F3d\u017A", "Firma (lt. HGB/Gewerbeeintrag)", "U+0141", 10},
      {1366, u"Pozna\u0144", "Ort", "U+0144", 6},
      {1542, u"Hans \U0001F600", "Inhaber/Vertretungsberechtigter", "U+1F600", 6},
      {1178, u"Sparkasse \u0150", "Geldinstitut", "U+0150", 11},
  };
  ContractConfig config;
  config.Values() = Company();
  ASSERT_TRUE(config.Save());
  // The bytes of the saved file are kept so that a refused OK can be shown to have left the file
  // untouched.
  const std::string before = ReadFileBytes(config.Path());
  for (const UnstorableTyping& c : cases) {
    std::vector<std::string> boxes;
    // The answer is arranged before the click that raises the box. Every box is recorded, so the
    // later comparison with a list of one also fails when a second box appears.
    WhenShown<ODMessageBox>([&boxes](ODMessageBox* box) {
      boxes.push_back(box->caption + "|" + box->text);
      box->accept();
    });
    dlg_ContractConfig dlg(config);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QString typed = QString::fromUtf16(c.typed);
    dlg.Edit(c.id)->setText(typed);
    FindControl<QPushButton>(&dlg, 1)->click();
    SCOPED_TRACE(c.field);
    // A refusal leaves the form open with the typed text in place, so the user can correct it, and
    // changes neither the values in memory nor the file.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes, std::vector<std::string>{UnstorableTypingBox(c)});
    EXPECT_EQ(dlg.Edit(c.id)->text(), typed);
    EXPECT_EQ(config.Values(), Company());
    EXPECT_EQ(ReadFileBytes(config.Path()), before);
  }
  // "€", "Š" and "ß" have their bytes: stored as typed.
  dlg_ContractConfig dlg(config);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.Edit(1537)->setText(QStringLiteral("\u0160imon Stra\u00DFe 5 \u20AC"));
  FindControl<QPushButton>(&dlg, 1)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ContractConfig saved;
  ASSERT_TRUE(saved.Load());
  // "Š" is stored as 8A and "€" as 80. Latin-1 has no such characters, so a conversion to Latin-1
  // instead of Windows-1252 would fail here.
  EXPECT_EQ(saved.Values().companyName, "\x8Aimon Stra\xDF" "e 5 \x80");
}

TEST_F(ContractDialogs, CompanyDataCancelChangesNothing) {
  ContractConfig config;
  config.Values() = Company();
  ASSERT_TRUE(config.Save());
  const std::string before = ReadFileBytes(config.Path());
  dlg_ContractConfig dlg(config);
  std::string proposed;
  // Stands in for the file picker: it notes the path offered and returns an empty text, which is
  // what a cancelled picker gives.
  dlg.SetPictureChooser([&](const std::string& p) {
    proposed = p;
    return std::string();
  });
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Cancelling the picker empties the picture field.
  FindControl<QPushButton>(&dlg, dlg_ContractConfig::kChooseSignatureId)->click();
  // The picker is offered a fixed file name in the data folder, not the picture path that the
  // field currently holds.
  EXPECT_EQ(proposed, GetDataRootFolder() + "/Unterschrift.jpg");
  EXPECT_TRUE(dlg.Edit(1180)->text().isEmpty());
  dlg.Edit(1537)->setText(QStringLiteral("Verworfen"));
  FindControl<QPushButton>(&dlg, 2)->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The picture edit was emptied and the company name overtyped, yet neither reaches the values,
  // because edits are taken over on OK and not while typing.
  EXPECT_EQ(config.Values(), Company());
  EXPECT_EQ(ReadFileBytes(config.Path()), before);
}

TEST_F(ContractDialogs, CompanyDataPickerPutsThePathIntoTheField) {
  ContractConfig config;
  dlg_ContractConfig dlg(config);
  // The picker returns a UTF-8 path, with C3 A4 for "ä". The field and the stored value use
  // Windows-1252, where it is the single byte E4, so the path must be converted once on its way
  // in.
  dlg.SetPictureChooser([](const std::string&) { return std::string("/home/h\xC3\xA4ndler/stempel.jpg"); });
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  FindControl<QPushButton>(&dlg, dlg_ContractConfig::kChooseSignatureId)->click();
  EXPECT_EQ(FromQString(dlg.Edit(1180)->text()), "/home/h\xE4ndler/stempel.jpg");
  EXPECT_TRUE(config.Values().signaturPicture.empty());  // only OK takes it
  FindControl<QPushButton>(&dlg, 1)->click();
  EXPECT_EQ(config.Values().signaturPicture, "/home/h\xE4ndler/stempel.jpg");
}

// ---- Kaufvertrag ----

TEST_F(ContractDialogs, ContractDialogHasItsFieldsAndPrefillsFromTheHit) {
  // Autoname is left empty on purpose, so that the description has to be put together from make
  // and model.
  CarContainer hit;
  hit.Make = "Opel";
  hit.Model = "Astra";
  hit.KM = "45.000 km";
  hit.KW = "81 kW";
  hit.EZ = "03/15";
  dlg_contract dlg;
  dlg.SetCarContainer(&hit);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(FromQString(dlg.windowTitle()), "Kaufvertrag");
  // The counts catch a control that was added or dropped without the field table, which the loop
  // below could not notice by itself.
  EXPECT_EQ(static_cast<int>(dlg.findChildren<QLineEdit*>().size()), 24);
  EXPECT_EQ(static_cast<int>(dlg.findChildren<CColorStatic*>().size()), 27);
  for (const ContractDataField& f : kContractDataFields) {
    ASSERT_NE(dlg.Edit(f.editId), nullptr) << f.name;
    auto* label = FindControl<CColorStatic>(&dlg, f.labelId);
    ASSERT_NE(label, nullptr) << f.name;
    EXPECT_EQ(FromQString(label->text()), f.label);
  }
  // No name: make and model; the other three as the hit holds them.
  EXPECT_EQ(FromQString(dlg.Edit(1578)->text()), "Opel Astra");
  EXPECT_EQ(FromQString(dlg.Edit(1581)->text()), "45.000 km");
  EXPECT_EQ(FromQString(dlg.Edit(1582)->text()), "81 kW");
  EXPECT_EQ(FromQString(dlg.Edit(1583)->text()), "03/15");
  EXPECT_TRUE(dlg.Edit(1121)->text().isEmpty());
  ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_contract.png"))));

  dlg.Edit(1121)->setText(QStringLiteral("René Müller"));
  // A text of blanks must come back as typed, neither trimmed nor treated as empty. Fields left
  // alone, such as the seller's street, give an empty text.
  dlg.Edit(1557)->setText(QStringLiteral("   "));
  FindControl<QPushButton>(&dlg, 1)->click();
  ASSERT_NE(dlg.GetContractData(), nullptr);
  const ContractData& data = *dlg.GetContractData();
  EXPECT_EQ(data.seller_fullname, "Ren\xE9 M\xFCller");
  EXPECT_EQ(data.makeModelDescription, "Opel Astra");
  EXPECT_EQ(data.additionalAggrements, "   ");
  EXPECT_TRUE(data.seller_street.empty());
  EXPECT_EQ(data.contract_date.size(), 8u);  // dd.mm.yy
}

// A vehicle name longer than its field shows from its beginning: the make
// stands at the left, the cursor at the start.
TEST_F(ContractDialogs, ALongPrefilledNameShowsFromItsStart) {
  CarContainer hit;
  hit.Autoname = "Mercedes-Benz E 220 d T-Modell Avantgarde 9G-Tronic Navi LED AHK Kamera Standheizung";
  hit.KM = "45.000 km";
  dlg_contract dlg;
  dlg.SetCarContainer(&hit);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QLineEdit* name = dlg.Edit(1578);
  ASSERT_EQ(FromQString(name->text()), hit.Autoname);
  // Precondition of the test: if the name fitted into its field, the whole text would be visible
  // and the picture would prove nothing.
  ASSERT_GT(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << "the name must be too long";
  // A QLineEdit puts the cursor at the end after setText and scrolls to it, which would show the
  // tail of a long name. The prefill therefore has to move the cursor back in all four fields.
  for (int id : {1578, 1581, 1582, 1583}) EXPECT_EQ(dlg.Edit(id)->cursorPosition(), 0) << id;
  ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_contract_long_name.png"))));
}

TEST_F(ContractDialogs, ContractDialogCancelGivesNoRecord) {
  dlg_contract dlg;
  // A null hit is allowed: the form opens without any prefill.
  dlg.SetCarContainer(nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_TRUE(dlg.Edit(1578)->text().isEmpty());
  FindControl<QPushButton>(&dlg, 2)->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The record exists only after OK, so a caller can tell a cancelled form by the null pointer.
  EXPECT_EQ(dlg.GetContractData(), nullptr);
}

TEST_F(ContractDialogs, PrinterRunsTheDialogThenThePreview) {
  ContractConfig config;
  config.Values() = Company();
  ContractPrinter printer(config, nullptr);
  std::string previewed;
  // The callback takes the place of the preview window and keeps the document's text, which must
  // hold typed, prefilled and company data together.
  printer.SetPreview([&](QTextDocument& document) { previewed = FromQString(document.toPlainText()); });
  CarContainer hit;
  hit.Autoname = "Audi A4 Avant";
  // Create runs the form to its end before it returns, so the typing and the OK click must be
  // arranged beforehand.
  WhenShown<dlg_contract>([](dlg_contract* d) {
    d->Edit(1121)->setText(QStringLiteral("Erika Verkäuferin"));
    FindControl<QPushButton>(d, 1)->click();
  });
  printer.Create(hit);
  EXPECT_NE(previewed.find("Kaufvertrag"), std::string::npos);
  EXPECT_NE(previewed.find("Erika Verkäuferin"), std::string::npos);
  EXPECT_NE(previewed.find("Audi A4 Avant"), std::string::npos);
  EXPECT_NE(previewed.find("Autohaus Süd & Co"), std::string::npos);

  // Cancelled: no preview.
  previewed.clear();
  // The text of the first run was cleared above; otherwise it would still be there and hide
  // whether this run showed a preview.
  WhenShown<dlg_contract>([](dlg_contract* d) { d->reject(); });
  printer.Create(hit);
  EXPECT_TRUE(previewed.empty());
}

TEST_F(ContractDialogs, SignaturePictureOnlyWhenReadable) {
  ContractData data(0);
  ContractConfigValues company = Company();
  const fs::path picture = data_.path() / "stempel.png";
  QImage image(40, 20, QImage::Format_RGB32);
  // A QImage made from a size has undefined pixels until it is filled.
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  company.signaturPicture = picture.string();
  auto with = ContractPrinter::MakeDocument(data, company);
  EXPECT_TRUE(with->toHtml().contains(QString::fromLatin1(kContractSignatureResource)));
  // A mention in the HTML is not enough: the document must also hold the picture under that name,
  // or the contract would be printed with a gap.
  const QVariant resource =
      with->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kContractSignatureResource)));
  EXPECT_FALSE(resource.value<QImage>().isNull());

  // Three ways to have no picture: a path that does not exist, a file that is not an image, and no
  // path at all.
  for (const std::string& bad : {std::string("/nicht/da.jpg"), (data_.path() / "kaputt.jpg").string(),
                                 std::string()}) {
    // The broken file is written before the document is made, so the second case fails on its
    // content and not because the file is absent.
    if (!bad.empty()) WriteFileBytes(data_.path() / "kaputt.jpg", "kein Bild");
    company.signaturPicture = bad;
    auto without = ContractPrinter::MakeDocument(data, company);
    EXPECT_FALSE(without->toHtml().contains(QString::fromLatin1(kContractSignatureResource))) << bad;
  }
}

TEST_F(ContractDialogs, AFilledContractPrintsToAPdf) {
  ContractData data(0);
  data.seller_fullname = "Erika Verk\xE4uferin";
  data.makeModelDescription = "Audi A4";
  data.price = "12.500 \x80";
  data.contract_date = "05.03.24";
  auto document = ContractPrinter::MakeDocument(data, Company());
  const QString path = ScreenshotPath(QStringLiteral("kaufvertrag.pdf"));
  // A PDF from an earlier run would otherwise satisfy the checks even if nothing was printed now.
  QFile::remove(path);
  {
    // The printer lives in its own block so that it is destroyed, and the file finished, before
    // the PDF is read.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    document->print(&printer);
  }
  const std::string pdf = ReadFileBytes(path.toStdString());
  ASSERT_GT(pdf.size(), 1000u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);

  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The text check needs an outside tool. Without it the test is reported as skipped, but the
  // checks on size, header and page above have already run.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QProcess tool;
  // The "-" makes pdftotext write to standard output instead of a file beside the PDF.
  tool.start(pdftotext, {path, QStringLiteral("-")});
  ASSERT_TRUE(tool.waitForFinished(30000));
  const QString text = QString::fromUtf8(tool.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Kaufvertrag"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Erika Verkäuferin"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Autohaus Süd & Co"))) << text.toStdString();
  // The price was given with byte 80 for the euro sign, so this shows that the conversion to
  // Unicode holds all the way into the printed page.
  EXPECT_TRUE(text.contains(QStringLiteral("12.500 €"))) << text.toStdString();
}

}  // namespace
