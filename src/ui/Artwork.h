#pragma once
// The program's own pictures, painted at run time.
#include <QIcon>
#include <QPixmap>

#include "core/ButtonTheme.h"

// 16 x 16: a green triangle pointing right (confirm), a red square (cancel).
QPixmap ButtonIconPixmap(ButtonIcon icon, int size = 16);
// 65 x 65: the information sign of the message box.
QPixmap InformationPicture();
// 65 x 65: the question sign of the question box.
QPixmap QuestionPicture();
