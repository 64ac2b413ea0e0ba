#pragma once
// Where every control of the main window stands at a client size of 1000 x 700
// with the agent table 300 pixels high.
#include "app/MainLayout.h"

struct ExpectedControlRect {
  int id;
  LayoutRect expected;
};

inline constexpr ExpectedControlRect kClient1000By700Rects[] = {
      {IDC_AGENTLIST, {4, 42, 996, 299}},       {IDC_HITLIST, {4, 307, 996, 679}},
      {IDC_RESULTGRID, {4, 307, 996, 679}},     {IDC_STARTUPTEXT, {22, 681, 497, 697}},
      {IDC_FILTERSTATUS, {500, 681, 996, 697}}, {IDC_SPLITTER, {5, 300, 995, 302}},
      {IDC_QUICKFILTER, {822, 19, 972, 39}},    {IDC_FILTERLABEL, {822, 3, 972, 19}},
      {IDC_FILTERBUTTON, {976, 19, 997, 37}},   {IDC_SOUNDBUTTON, {5, 3, 41, 39}},
      {IDC_BALLOONBUTTON, {53, 3, 89, 39}},     {IDC_DISPLAYBUTTON, {101, 3, 137, 39}},
      {IDC_AUCTIONSBUTTON, {149, 4, 246, 37}},  {IDC_LAMP_AUTOSCOUT, {6, 689, 12, 695}},
      {IDC_LAMP_PUSHFEED, {6, 682, 12, 688}},   {IDC_LAMP_MOBILE, {14, 682, 20, 688}},
      {IDC_UPDATELINE1, {10, 42, 990, 62}},     {IDC_UPDATELINE2, {10, 65, 990, 85}},
};
