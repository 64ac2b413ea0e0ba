#pragma once
// Design elements: the small drawable objects a row of the multi-line result
// list is made of. A row keeps one top element per list column; an element
// draws itself into the rectangle its parent gives it, answers a click at a
// point inside that rectangle and can be found by name. Typical nesting:
// background > border > grid > cells > text, picture or link.
//
// Built by the row model (CZRListModel) for the rows being painted or clicked;
// drawn and clicked on the UI thread only (CZRListCtrl's delegate). Elements
// are held by shared_ptr: a tree owns its per-row elements, and the static
// label texts of the row model are shared by every tree. Logo pixmaps belong
// to LogoTable and outlive every element. A link does not send a window
// message: it calls the action sink it was built with (code, row index).
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CarContainerList.h"
#include "resultlist/DesignLayout.h"

class CZRDesignElement;
using ZRElementPtr = std::shared_ptr<CZRDesignElement>;
// Receives a link's action code and the row index the click came with.
using ZRActionSink = std::function<void(int code, int param)>;

// Text format flags of CZRText.
enum ZRTextFormat : unsigned { ZRTextLeft = 0, ZRTextCenter = 1 };

QRect ToQRect(const ZRRect& r);
ZRRect FromQRect(const QRect& r);

class CZRDesignElement {
 public:
  virtual ~CZRDesignElement() = default;
  // colour: the background the parent asks for (0x00BBGGRR).
  virtual void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) = 0;
  // point in the same coordinates as rect; param goes on to a link's sink.
  virtual bool OnClick(QPoint point, ZRRect rect, int param) = 0;
  // This element when its name matches exactly, else the inner element's answer.
  virtual CZRDesignElement* FindElement(const std::string& name);
  bool IsClickable() const { return clickable_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }
  // The element drawn inside this one (null when none).
  CZRDesignElement* Inner() const { return inner_.get(); }

 protected:
  bool clickable_ = false;
  std::string name_;
  ZRElementPtr inner_;
};

class CZRBackground : public CZRDesignElement {
 public:
  CZRBackground(ZRElementPtr inner, COLORREF colour);
  void SetColor(COLORREF colour) { colour_ = colour; }
  COLORREF Color() const { return colour_; }
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;

 private:
  COLORREF colour_;
};

// A pen of a border side; width 0 draws nothing.
struct ZRPen {
  int width = 0;
  COLORREF colour = 0;
};

class CZRBorder : public CZRDesignElement {
 public:
  CZRBorder(ZRElementPtr inner, ZRPen pen, int padding);
  CZRBorder(ZRElementPtr inner, ZRPen top, ZRPen bottom, ZRPen left, ZRPen right, int padding);
  CZRBorder(ZRElementPtr inner, ZRPen top, ZRPen bottom, ZRPen left, ZRPen right, int padTop, int padBottom,
            int padLeft, int padRight);
  CZRBorder(ZRElementPtr inner, ZRPen pen, int padTop, int padBottom, int padLeft, int padRight);
  void SetSelectionPens(ZRPen top, ZRPen bottom, ZRPen left, ZRPen right);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;
  ZRRect InnerRect(const ZRRect& rect, bool selected) const;

 private:
  ZRPen top_, bottom_, left_, right_;
  ZRPen selTop_, selBottom_, selLeft_, selRight_;
  ZRSides padding_;
};

class CZRCheckbox : public CZRDesignElement {
 public:
  CZRCheckbox(bool checked, bool enabled);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;
  bool Checked() const { return checked_; }

 private:
  ZRRect Square(const ZRRect& rect) const;
  bool checked_, enabled_;
};

// A link: hands drawing to its inner element and sends its code when clicked.
class CZRClickableElement : public CZRDesignElement {
 public:
  CZRClickableElement(ZRElementPtr inner, int code, ZRActionSink sink);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;
  // A link does not look into its inner element.
  CZRDesignElement* FindElement(const std::string& name) override;
  int Code() const { return code_; }
  CZRDesignElement* Link() const { return link_.get(); }

 private:
  ZRElementPtr link_;
  int code_;
  ZRActionSink sink_;
};

class CZRGridCell : public CZRDesignElement {
 public:
  CZRGridCell(ZRElementPtr content, int row, int column, int rowSpan = 1, int columnSpan = 1);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;
  const ZRCellPlace& Place() const { return place_; }

 private:
  ZRCellPlace place_;
};

class CZRGrid : public CZRDesignElement {
 public:
  void AddColumn(int width) { columns_.push_back(width); }
  void AddRow(int height) { rows_.push_back(height); }
  void AddCell(std::shared_ptr<CZRGridCell> cell) { cells_.push_back(std::move(cell)); }
  // Convenience: a cell of `content` at (row, column).
  void AddCell(ZRElementPtr content, int row, int column, int rowSpan = 1, int columnSpan = 1);
  std::size_t CellCount() const { return cells_.size(); }
  CZRGridCell* Cell(std::size_t i) const { return i < cells_.size() ? cells_[i].get() : nullptr; }
  // Where cell i lies when the grid is drawn into rect.
  std::optional<ZRRect> CellRect(std::size_t i, const ZRRect& rect) const;
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint point, ZRRect rect, int param) override;
  CZRDesignElement* FindElement(const std::string& name) override;

 private:
  std::vector<int> columns_, rows_;
  std::vector<std::shared_ptr<CZRGridCell>> cells_;
};

class CZRPicture : public CZRDesignElement {
 public:
  explicit CZRPicture(const QPixmap* bitmap);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint, ZRRect, int) override { return false; }

 private:
  const QPixmap* bitmap_;
};

class CZRText : public CZRDesignElement {
 public:
  // text: Windows-1252; font may be null (the painter's font is used).
  CZRText(std::string text, COLORREF colour, unsigned format, const QFont* font, bool keepColour);
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint, ZRRect, int) override { return false; }

 private:
  std::string text_;
  COLORREF colour_;
  unsigned format_;
  const QFont* font_;
  bool keepColour_;
};

// What the list keeps per row: one top element per column and the vehicle.
class CZRRowInfo {
 public:
  virtual ~CZRRowInfo() = default;
  virtual CZRDesignElement* GetElement(int index) const;
  virtual void InsertElement(int index, ZRElementPtr element);
  CarContainerPtr vehicle;

 protected:
  std::vector<ZRElementPtr> elements_;
};

// One element serves every column.
class CZRTemplateRowInfo : public CZRRowInfo {
 public:
  CZRDesignElement* GetElement(int index) const override;
  void InsertElement(int index, ZRElementPtr element) override;
};

// Colours of the selected state (the palette's highlight roles).
COLORREF HighlightColour();
COLORREF HighlightTextColour();
