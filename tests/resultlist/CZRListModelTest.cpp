// The rows a vehicle gets, pricing, colours, deleting and trimming.
#include "resultlist/CZRListModel.h"

#include <gtest/gtest.h>

#include "RowFixture.h"
#include "core/RowRefill.h"

namespace {

CZRClickableElement* LinkAt(CZRGrid* g, std::size_t i) {
  return g && g->Cell(i) ? dynamic_cast<CZRClickableElement*>(g->Cell(i)->Inner()) : nullptr;
}
std::string LinkText(CZRClickableElement* l) {
  auto* t = l ? dynamic_cast<CZRText*>(l->Link()) : nullptr;
  return t ? t->Text() : "<none>";
}
// The cell of a grid at (row, column), the first one added there.
std::size_t CellAt(CZRGrid* g, int row, int column) {
  for (std::size_t i = 0; i < g->CellCount(); ++i)
    if (g->Cell(i)->Place().row == row && g->Cell(i)->Place().column == column) return i;
  return static_cast<std::size_t>(-1);
}

TEST(CZRListModel, WithoutStripesThePictureStartsTwentyPixelsIn) {
  ShownList s;
  s.model.BuildVehicleRow(MakeCar("Audi"), true, 0);
  CZRGrid* g = s.Grid(0, 0);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->CellCount(), 1u);
  EXPECT_EQ(g->CellRect(0, {0, 2, 160, 82})->l, 20);

  auto striped = MakeCar("Audi");
  striped->AgentBackground = 0x00A5FF;
  striped->privat = 1;
  s.model.BuildVehicleRow(striped, true, 0);
  EXPECT_EQ(s.Grid(0, 0)->CellCount(), 3u);
}

TEST(CZRListModel, SellerLinksByMarket) {
  ShownList s;
  auto bca = MakeCar("BMW", "BCA");
  auto mobile = MakeCar("BMW", "Mobile (Pkw)");
  mobile->Telefon = "0171 2345678";
  auto auction = MakeCar("BMW", "Autobid");
  auction->isAuction = 1;
  auto dealer = MakeCar("BMW");
  for (const auto& v : {dealer, auction, mobile, bca}) s.model.BuildVehicleRow(v, true, 0);

  CZRGrid* g = s.Grid(0, 2);  // BCA
  EXPECT_EQ(LinkAt(g, CellAt(g, 1, 0))->Code(), ZRActionAuction);
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 1, 0))), "");
  EXPECT_EQ(LinkAt(g, CellAt(g, 2, 0))->Code(), ZRActionAuction);
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 2, 0))), "Weitere Fhrz. der Auktion");

  g = s.Grid(1, 2);  // Mobile with a phone number
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 1, 0))), "0171 2345678");
  EXPECT_EQ(LinkAt(g, CellAt(g, 2, 0))->Code(), ZRActionRoute);

  g = s.Grid(2, 2);  // auction: no call text
  EXPECT_EQ(LinkAt(g, CellAt(g, 1, 0))->Code(), ZRActionCall);
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 1, 0))), "");

  g = s.Grid(3, 2);
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 1, 0))), "Anbieter anrufen");
  EXPECT_EQ(LinkText(LinkAt(g, CellAt(g, 2, 0))), "80331 München");
}

TEST(CZRListModel, OpenedVehicleIsLightBlueAndTheNextWhiteAgain) {
  ShownList s;
  auto opened = MakeCar("Opel");
  opened->seen = 1;
  s.model.BuildVehicleRow(opened, true, 0);
  s.model.BuildVehicleRow(MakeCar("Opel"), true, 0);
  auto bg = [&](int row) { return dynamic_cast<CZRBackground*>(s.Row(row)->GetElement(1))->Color(); };
  EXPECT_EQ(bg(1), CZRListModel::kOpenedColour);
  EXPECT_EQ(bg(0), CZRListModel::kWhite);
  s.model.SetVehicleColor(s.model.GetVehicle(0).get(), 0x00FF00);
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(dynamic_cast<CZRBackground*>(s.Row(0)->GetElement(c))->Color(), 0x00FF00u);
}

TEST(CZRListModel, PricingTwiceShowsOneProposal) {
  ShownList s;
  auto v = MakeCar("Ford");
  s.model.BuildVehicleRow(v, true, 0);
  CZRGrid* g = dynamic_cast<CZRGrid*>(s.Row(0)->GetElement(4)->FindElement("id_pricing"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->CellCount(), 1u);
  v->PricingPrice = "11.500 €";
  s.model.UpdatePricingCell(v.get());
  s.model.UpdatePricingCell(v.get());
  g = dynamic_cast<CZRGrid*>(s.Row(0)->GetElement(4)->FindElement("id_pricing"));
  ASSERT_EQ(g->CellCount(), 7u);
  // The second proposal lies exactly over the first.
  const ZRRect r{0, 0, 127, 74};
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(g->CellRect(i, r), g->CellRect(i + 3, r));
  EXPECT_EQ(s.Row(0)->GetElement(1)->FindElement("price") != nullptr, true);
  // A vehicle without a row changes nothing.
  auto other = MakeCar("Ford");
  s.model.UpdatePricingCell(other.get());
  s.model.SetVehicleColor(other.get(), 0);
  EXPECT_EQ(s.model.GetCount(), 1);
}

TEST(CZRListModel, ClearAndRebuildKeepRowsAndVehiclesInStep) {
  ShownList s;
  for (int i = 0; i < 4; ++i) s.model.BuildVehicleRow(MakeCar("Kia"), false, 0);
  s.model.Clear();
  std::vector<CarContainerPtr> cars;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(MakeCar("Kia"));
    s.model.BuildVehicleRow(cars.back(), false, i);
  }
  ASSERT_EQ(s.model.rowCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.model.GetVehicle(i), cars[i]);
    EXPECT_EQ(s.model.RowOf(cars[i]->guid), i);
    EXPECT_EQ(s.Row(i)->vehicle, cars[i]);
  }
  EXPECT_EQ(s.model.GetVehicle(3), nullptr);
  EXPECT_EQ(s.model.GetVehicle(-1), nullptr);
  s.model.RemoveVehicle(cars[1].get());
  EXPECT_EQ(s.model.RowOf(cars[2]->guid), 1);
  EXPECT_EQ(s.model.RowOf(cars[1]->guid), -1);
}

TEST(CZRListModel, SetVehiclesKeepsTheOrderAndFindsVehiclesAfterwards) {
  ShownList s;
  s.model.BuildVehicleRow(MakeCar("Kia"), false, 0);
  std::vector<CarContainerPtr> cars;
  for (int i = 0; i < 4; ++i) cars.push_back(MakeCar("Opel"));
  const CarContainerPtr twice = cars[1];
  s.model.SetVehicles({cars[0], cars[1], nullptr, cars[2], cars[3], twice});
  ASSERT_EQ(s.model.GetCount(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.model.GetVehicle(i), cars[i]);
  // The index is built at the first look-up; a vehicle listed twice is found at its first row.
  EXPECT_EQ(s.model.RowOf(twice->guid), 1);
  EXPECT_EQ(s.model.RowOf(cars[3]->guid), 3);
  ASSERT_NE(s.Grid(2, 1), nullptr);
  EXPECT_NE(cars[2]->logo, nullptr);  // found as the row was built
  // Rows added or removed afterwards keep the index right.
  auto top = MakeCar("Fiat");
  s.model.BuildVehicleRow(top, false, 0);
  EXPECT_EQ(s.model.RowOf(top->guid), 0);
  EXPECT_EQ(s.model.RowOf(cars[3]->guid), 4);
  s.model.RemoveVehicle(cars[0].get());
  EXPECT_EQ(s.model.RowOf(cars[3]->guid), 3);
  EXPECT_EQ(s.model.RowOf(cars[0]->guid), -1);
  s.model.SetVehicles({});
  EXPECT_EQ(s.model.GetCount(), 0);
  EXPECT_EQ(s.model.RowOf(top->guid), -1);
}

// A refilled row shows what a row built at once would: the background and
// proposal of the moment of the refill (read from the records, or handed
// over as taken just before), its logo, and with the picture setting of
// that moment its thumbnail state once it is painted.
TEST(CZRListModel, RefilledRowsShowTheirStateAsOfTheRefill) {
  enum class States { Read, Given, WrongCount };
  struct Case {
    bool pictures;
    bool seen;
    bool priced;
    States states;
  };
  for (const Case& k : {Case{true, false, false, States::Read}, Case{true, true, true, States::Read},
                        Case{false, true, false, States::Read}, Case{false, true, false, States::Given},
                        Case{false, false, true, States::Given}, Case{true, true, true, States::WrongCount}}) {
    SCOPED_TRACE(testing::Message() << k.pictures << k.seen << k.priced << static_cast<int>(k.states));
    ShownList s;
    theConfig.reloadVehicleImages2 = k.pictures;
    std::vector<CarContainerPtr> cars;
    for (int i = 0; i < 3; ++i) {
      cars.push_back(MakeCar("Audi"));
      cars.back()->Bild = "https://pics.autoscout24.example/car/" + std::to_string(i) + "_23.JPG|x";
      cars.back()->seen = k.seen;
      if (k.priced) cars.back()->PricingPrice = "9.900 €";
    }
    std::vector<std::uint8_t> states;
    if (k.states != States::Read)
      for (const auto& v : cars) states.push_back(RowRefillStateOf(*v));
    if (k.states == States::WrongCount) states.pop_back();  // not used: the records are read
    s.model.SetVehicles(cars, states);
    // Changes after the refill show only through the model's own calls.
    theConfig.reloadVehicleImages2 = !k.pictures;
    for (const auto& v : cars) {
      v->seen = !k.seen;
      v->PricingPrice = k.priced ? "" : "1 €";
    }
    for (int r : {2, 0}) {
      auto* bg = dynamic_cast<CZRBackground*>(s.Row(r)->GetElement(0));
      ASSERT_NE(bg, nullptr);
      EXPECT_EQ(bg->Color(), k.seen ? CZRListModel::kOpenedColour : CZRListModel::kWhite);
      CZRGrid* pricing = dynamic_cast<CZRGrid*>(s.Row(r)->GetElement(4)->FindElement("id_pricing"));
      ASSERT_NE(pricing, nullptr);
      EXPECT_EQ(pricing->CellCount(), k.priced ? 4u : 1u);
      EXPECT_NE(cars[r]->logo, nullptr);
      CZRGrid* g = s.Grid(r, 0);
      ASSERT_EQ(g->CellCount(), 1u);
      EXPECT_EQ(dynamic_cast<CZRWebPicture*>(g->Cell(0)->Inner()) != nullptr, k.pictures);
      const WebPicturePtr state = s.model.RowPicture(r);
      ASSERT_EQ(state != nullptr, k.pictures);
      if (state) {
        EXPECT_EQ(state->Url(), "https://pics.autoscout24.example/car/" + std::to_string(r) + "_18.JPG");
        EXPECT_EQ(state->VehicleId(), cars[r]->guid);
        EXPECT_EQ(s.model.RowPicture(r), state);  // one state per row
      }
    }
    // A row only asked for its picture has it too.
    EXPECT_EQ(s.model.RowPicture(1) != nullptr, k.pictures);
    theConfig.reloadVehicleImages2 = false;
  }
}

TEST(CZRListModel, TrimmingDropsTheOldestRows) {
  ShownList s;
  s.model.SetRowLimit(5, 2);
  std::vector<CarContainerPtr> cars;
  for (int i = 0; i < 6; ++i) {
    cars.push_back(MakeCar("Seat"));
    s.model.BuildVehicleRow(cars.back(), true, 0);
  }
  // v5 on top; v0 and v1, the oldest, are gone.
  ASSERT_EQ(s.model.GetCount(), 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(s.model.GetVehicle(r), cars[5 - r]);
    EXPECT_EQ(s.model.RowOf(cars[5 - r]->guid), r);
  }
  EXPECT_EQ(s.model.RowOf(cars[0]->guid), -1);
  EXPECT_EQ(s.model.RowOf(cars[1]->guid), -1);
}

// A batch lands as one row at a time would, trimming included, and the view
// hears of it in runs instead of once per row.
TEST(CZRListModel, BatchInsertionMatchesOneRowAtATime) {
  const struct {
    int limit, trim, before, batch;
    int runs;  // insert signals of the batch
  } kCases[] = {
      {0, 0, 0, 40, 1},   // no limit: one run
      {-1, 0, 3, 7, 1},   // no limit, rows before
      {10, 4, 3, 5, 1},   // fits below the limit
      {10, 4, 3, 20, 5},  // 7 rows, trim, 4, trim, 4, trim, 4, trim, 1
      {5, 5, 0, 12, 3},   // trimming everything at the limit
      {6, 10, 2, 9, 2},   // trim count above the row count
      {4, 1, 9, 3, 3},    // over the limit already: one trim per row
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << " trim " << c.trim << " before " << c.before
                                    << " batch " << c.batch);
    ShownList single, batched;
    std::vector<CarContainerPtr> old, fresh;
    for (int i = 0; i < c.before; ++i) old.push_back(MakeCar("Kia"));
    for (int i = 0; i < c.batch; ++i) fresh.push_back(MakeCar(i % 2 ? "Audi" : "Opel"));
    for (ShownList* s : {&single, &batched})
      for (const auto& v : old) s->model.BuildVehicleRow(v, false, 0);
    for (ShownList* s : {&single, &batched}) s->model.SetRowLimit(c.limit, c.trim);

    for (const auto& v : fresh) single.model.BuildVehicleRow(v, false, 0);
    int runs = 0;
    QObject::connect(&batched.model, &QAbstractItemModel::rowsInserted, [&runs] { ++runs; });
    CarContainerArray withGap = fresh;
    withGap.insert(withGap.begin() + c.batch / 2, nullptr);  // skipped
    batched.model.InsertVehicleRows(withGap);

    EXPECT_EQ(runs, c.runs);
    ASSERT_EQ(batched.model.GetCount(), single.model.GetCount());
    for (int r = 0; r < single.model.GetCount(); ++r) {
      ASSERT_EQ(batched.model.GetVehicle(r), single.model.GetVehicle(r)) << "row " << r;
      EXPECT_EQ(batched.model.RowOf(batched.model.GetVehicle(r)->guid), r);
      EXPECT_EQ(batched.Row(r)->vehicle, single.model.GetVehicle(r));
    }
    for (const auto& v : fresh) EXPECT_EQ(batched.model.RowOf(v->guid), single.model.RowOf(v->guid));
    for (const auto& v : old) EXPECT_EQ(batched.model.RowOf(v->guid), single.model.RowOf(v->guid));
  }
}

TEST(CZRListModel, SelectionAndDeletingSelectedRows) {
  ShownList s;
  std::vector<CarContainerPtr> cars;
  for (int i = 0; i < 5; ++i) {
    cars.push_back(MakeCar("Mazda"));
    s.model.BuildVehicleRow(cars.back(), false, i);
  }
  EXPECT_EQ(s.model.GetSelectedVehicle(), nullptr);
  s.list.selectionModel()->select(s.model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  s.list.selectionModel()->select(s.model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  std::vector<int> rows;
  EXPECT_EQ(s.model.GetSelectedRows(rows), 2);
  EXPECT_EQ(rows, (std::vector<int>{1, 3}));
  EXPECT_EQ(s.model.GetSelectedVehicle(), cars[1]);
  s.model.DeleteSelectedRows();
  ASSERT_EQ(s.model.GetCount(), 3);
  EXPECT_EQ(s.model.GetVehicle(1), cars[2]);
  EXPECT_EQ(s.model.RowOf(cars[4]->guid), 2);
  EXPECT_EQ(s.model.SelectAll(), 3);
  EXPECT_EQ(s.model.CountSelected(), 3);
}

}  // namespace

namespace {

// "NEU" under the title follows the just-listed flag (as the balloon does),
// not how the vehicle was found.
TEST(CZRListModel, NewLabelShowsTheJustListedFlag) {
  struct Case {
    unsigned char justAd;
    int foundType;
    bool label;
  } cases[] = {
      {1, CarContainerFoundNew, true},
      {1, CarContainerFoundStock, true},
      {0, CarContainerFoundNew, false},
      {0, CarContainerFoundStock, false},
  };
  for (const Case& c : cases) {
    ShownList s;
    auto v = MakeCar("Audi");
    v->justAd = c.justAd;
    v->FoundType = c.foundType;
    s.model.BuildVehicleRow(v, true, 0);
    CZRGrid* g = s.Grid(0, 1);
    ASSERT_NE(g, nullptr);
    const std::size_t at = CellAt(g, 1, 0);
    EXPECT_EQ(at != static_cast<std::size_t>(-1), c.label) << int(c.justAd) << " " << c.foundType;
    if (at != static_cast<std::size_t>(-1)) {
      auto* text = dynamic_cast<CZRText*>(g->Cell(at)->Inner() ? g->Cell(at)->Inner() : g->Cell(at));
      if (text) EXPECT_EQ(text->Text(), "NEU");
    }
  }
}

}  // namespace

namespace {

// The title over a row: the vehicle's own name whenever it holds more than
// blanks (TruckScout24 hits carry nothing else), else make and model - the
// model description never shows there.
TEST(CZRListModel, RowTitleIsTheOwnNameElseMakeAndModel) {
  const struct {
    const char* autoname;
    const char* make;
    const char* model;
    const char* title;
  } cases[] = {
      {"MAN TGX 18.510 4x2 BLS", "", "", "MAN TGX 18.510 4x2 BLS"},  // own name only
      {"", "Volkswagen", "Golf", "Volkswagen Golf"},                // make and model only
      {"VW Golf 1.4 TSI Highline", "Volkswagen", "Golf", "VW Golf 1.4 TSI Highline"},  // both
      {"  Scania R450  ", "", "", "Scania R450"},                   // the own name without its blanks
      {"   ", "Volkswagen", "Golf", "Volkswagen Golf"},             // blanks are no name
      {"", "Volkswagen", "", "Volkswagen"},
  };
  for (const auto& c : cases) {
    ShownList s;
    auto v = MakeCar(c.make);
    v->Autoname = c.autoname;
    v->Model = c.model;
    s.model.BuildVehicleRow(v, true, 0);
    CZRGrid* g = s.Grid(0, 1);
    ASSERT_NE(g, nullptr);
    const std::size_t at = CellAt(g, 0, 0);
    ASSERT_NE(at, static_cast<std::size_t>(-1)) << c.autoname;
    auto* text = dynamic_cast<CZRText*>(g->Cell(at)->Inner() ? g->Cell(at)->Inner() : g->Cell(at));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), c.title) << "[" << c.autoname << "] [" << c.make << "] [" << c.model << "]";
  }
}

}  // namespace
