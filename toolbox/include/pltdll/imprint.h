// The imprint kxImprint: a 3-D panel, frame, divider grid or group box (bevels, an optional band
// between two bevels, one-pixel lines, evenly spaced divider lines, a caption), opaque or
// see-through, transparent to the mouse; and ImprintEdit, the system edit with such a frame.
#pragma once

#include "wintypes.h"

constexpr LONG kImprintRaised = 0x0001;
constexpr LONG kImprintBandRaised = 0x0004;
constexpr LONG kImprintBandSunken = 0x0008;
constexpr LONG kImprintInnerLine = 0x0010;
constexpr LONG kImprintOuterLine = 0x0020;
constexpr LONG kImprintEtched = 0x0040;
constexpr LONG kImprintOpaque = 0x0080;
constexpr LONG kImprintCaptionBottom = 0x0100;
constexpr LONG kImprintCaptionCentre = 0x0200;
constexpr LONG kImprintCaptionRight = 0x0800;
constexpr LONG kImprintCaptionMiddle = 0x2000;
constexpr LONG kImprintGroupBox = 0x4000;

constexpr UINT kImprintGetBandWidth = 0x0400;  // WM_USER
constexpr UINT kImprintGetLines = 0x0401;
constexpr UINT kImprintGetLineWidth = 0x0402;
constexpr UINT kImprintGetBevel = 0x0403;
constexpr UINT kImprintSetColors = 0x0404;
constexpr UINT kImprintSetBandWidth = 0x0405;
constexpr UINT kImprintSetLines = 0x0406;
constexpr UINT kImprintSetLineWidth = 0x0407;
constexpr UINT kImprintSetBevel = 0x0408;
constexpr UINT kImprintGetColors = 0x0409;
constexpr int kImprintColorsSize = 32;

PLT_API LRESULT KXIMPRINTWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT IMPRINTEDITPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERIMPRINTCLASS(HINSTANCE instance);
PLT_API ATOM REGISTERIMPRINTEDITCLASS(HINSTANCE instance);
