#pragma once
// "Kaufvertrag": the data of one sales contract, and the contract printed.
//
// dlg_contract asks for the seller's personal data and the details of vehicle
// and sale; four vehicle fields come prefilled from the hit (its display name,
// mileage, power and first registration, as the hit holds them). OK builds the
// ContractData with today's date.
//
// ContractPrinter is the PurchaseContract of the vehicle actions: it runs the
// dialog for a hit and, after OK, fills the contract page with the dialog's
// data and the company data (ContractGenerator.h), lays it out with
// QTextDocument and opens the print preview, from which the dealer prints or
// saves a PDF. The stamp/signature picture of the company data goes into the
// buyer's signature cell when it is a readable picture.
//
// UI thread only. The printer borrows the company data record and the parent
// window; both outlive it.
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actions/ContractConfig.h"
#include "actions/ContractData.h"
#include "actions/VehicleActionNeighbours.h"
#include "ui/ColorDialog.h"

class CButtonST;
class DialogStyle;
class QLineEdit;
class QTextDocument;

class dlg_contract : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_contract(QWidget* parent = nullptr);
  ~dlg_contract() override;

  // The hit whose data prefill the vehicle fields; null: none.
  void SetCarContainer(const CarContainer* vehicle);
  bool OnInitDialog() override;
  void FillFromVehicle();
  void OnBnClickedOk();
  // The record OK built; null before OK.
  const ContractData* GetContractData() const { return data_ ? &*data_ : nullptr; }

  // The edit of a field (its edit id).
  QLineEdit* Edit(int editId) const;

 private:
  bool initialised_ = false;
  std::unique_ptr<DialogStyle> style_;
  bool haveVehicle_ = false;
  std::string name_, mileage_, power_, firstRegistration_;
  std::optional<ContractData> data_;
  CButtonST* ok_;
  CButtonST* cancel_;
};

class ContractPrinter : public PurchaseContract {
 public:
  // The preview of a laid-out contract (tests put their own in).
  using Preview = std::function<void(QTextDocument& document)>;

  ContractPrinter(const ContractConfig& company, QWidget* parent);
  void Create(const CarContainer& vehicle) override;
  void SetPreview(Preview preview) { preview_ = std::move(preview); }

  // The contract laid out: the filled page, and the signature picture as the
  // page's resource when the company's picture file reads as an image.
  static std::unique_ptr<QTextDocument> MakeDocument(const ContractData& data, const ContractConfigValues& company);

 private:
  void ShowPreview(QTextDocument& document);

  const ContractConfig& company_;
  QPointer<QWidget> parent_;
  Preview preview_;
};
