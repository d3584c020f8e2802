// The status bar kxStatusBar: a strip of panes laid out from left to right, each showing a text,
// a gauge with an optional percentage, or a drawing of the parent's, framed sunken, raised or not
// at all. Widths and gaps come in five units and may share what is left (width -1). A bar without
// panes shows its window text. Clicks go to the parent with the pane under the pointer.
//
// StatusPaneDef, 18 bytes, read field by field: 0 id (16), 2 gap (32), 6 width (32, -1 shares),
// 10 pointer (text, or for a gauge three 16-bit values min, max, percentage flag), 14 flags (32).
// On this platform the pointer field is a host pointer: the definition is a C++ record here.
#pragma once

#include <cstdint>

#include "wintypes.h"

// Style bits of the bar.
constexpr LONG kStatusCentre = 0x0002;
constexpr LONG kStatusRight = 0x0004;
constexpr LONG kStatusTopLine = 0x0008;
// Pane flags (and the bar's default unit bits).
constexpr LONG kPaneGauge = 0x0010;
constexpr LONG kPaneUnitPixels = 0x0020;
constexpr LONG kPaneUnitScreenPercent = 0x0040;
constexpr LONG kPaneUnitClientPercent = 0x0080;
constexpr LONG kPaneUnitTwips = 0x0100;
constexpr LONG kPaneUnitDialog = 0x0200;
constexpr LONG kPaneOwnerDraw = 0x0400;
constexpr LONG kPaneNoFrame = 0x0800;
constexpr LONG kPaneRaised = 0x1000;

constexpr UINT kStatusSetAttributes = 0x0432;  // WM_USER+50
constexpr UINT kStatusGetAttributes = 0x0433;  // WM_USER+51
constexpr UINT kStatusSetPanes = 0x0434;       // WM_USER+52
constexpr UINT kStatusSetText = 0x0435;        // WM_USER+53
constexpr UINT kStatusGetText = 0x0436;        // WM_USER+54
constexpr UINT kStatusPaneRect = 0x0437;       // WM_USER+55
constexpr UINT kStatusGaugeValue = 0x0438;     // WM_USER+56
constexpr UINT kStatusGaugeRange = 0x0439;     // WM_USER+57
constexpr UINT kStatusMouse = 0x0570;          // WM_USER+368, to the parent
constexpr int kStatusAttributesSize = 24;

struct StatusPaneDef {
  int16_t id;
  LONG gap;
  LONG width;
  const void* data;  // text, or three 16-bit values for a gauge
  LONG flags;
};

PLT_API LRESULT KXSTATUSBARWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERSTATUSBARCLASS(HINSTANCE instance);
PLT_API HWND KXCREATESTATUSBAR(HWND parent, LONG style, SHORT x, SHORT y, SHORT width, SHORT height,
                               const StatusPaneDef* panes, SHORT count);
