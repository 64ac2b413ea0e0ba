// The key that switches the developer view on; it stays on until the program ends.
#include <QKeySequence>
#include <QShortcut>

#include "app/TamaroDlg.h"
#include "core/DeveloperView.h"

void TamaroDlg::AttachDeveloperViewKey() {
  auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
  connect(key, &QShortcut::activated, this, [] { SetDeveloperView(true); });
}
