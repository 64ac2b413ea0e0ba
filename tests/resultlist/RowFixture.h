#pragma once
// Vehicles and a shown list for the result-list tests.
#include <QApplication>
#include <memory>

#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/CarContainerList.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"

inline CarContainerPtr MakeCar(const std::string& make, const std::string& market = "AutoScout24") {
  auto c = std::make_shared<CarContainer>();
  c->Make = make;
  c->Model = "Golf";
  c->modelDes = "1.4 TSI Highline";
  c->Preis = "12.990 €";
  c->EZ = "03/17";
  c->KM = "45.000 km";
  c->KW = "92 kW (125 PS)";
  c->Aufbau = "Limousine";
  c->Getriebeart = "Schaltgetriebe";
  c->Kraftstoff = "Benzin";
  c->Farbe = "Schwarz";
  c->EmissionClass = "Euro 6";
  c->EmissionSticker = "Grün";
  c->standtage = "3";
  c->huDate = " 05/26 ";
  c->Entfernung = "35 km";
  c->Ort = "80331 München";
  c->Boerse = market;
  c->Uhrzeit = "16.12.26 - 09:30:00";
  return c;
}

// A model in a list control of a finished size.
struct ShownList {
  CZRListCtrl list;
  CZRListModel model;
  ShownList() {
    CZRListModel::BuildStaticTexts(QApplication::font());
    list.SetListModel(&model);
    list.resize(1440, 700);  // every column of a row in sight
  }
  std::shared_ptr<CZRRowInfo> Row(int r) { return model.RowElements(r); }
  // Background > border > grid of a column.
  CZRGrid* Grid(int row, int column) {
    auto info = Row(row);
    CZRDesignElement* e = info ? info->GetElement(column) : nullptr;
    e = e && e->Inner() ? e->Inner()->Inner() : nullptr;
    return dynamic_cast<CZRGrid*>(e);
  }
};
