#pragma once
// The one border between the program's Windows-1252 texts and Qt's QString.
// Nothing else converts narrow text for Qt.
#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view cp1252Text);
// Characters outside Windows-1252 become '?'.
std::string FromQString(const QString& text);
