// MessageBox: a modal dialog built from a template made here, sized to its text, with the icon
// and the buttons of its MB_ type.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_util.h"
#include "dialog/dialog_internal.h"
#include "dialog/template_writer.h"

namespace dialog {

namespace {

// Builds a message box as an in-memory dialog template and runs it modally. MessageBox turns the
// type bits into a button list and an icon, measures the text in pixels, converts the sizes to
// dialog units and writes the items with TemplateWriter. messageBoxProc then loads the icon,
// beeps, and turns button clicks into the id that ends the dialog. A BoxInfo on MessageBox's stack
// carries the type and icon to WM_INITDIALOG through lParam.
struct ButtonSpec {
  int id;
  const char* text;
};

std::vector<ButtonSpec> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

LPCSTR iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

struct BoxInfo {
  UINT type;
  LPCSTR icon;
};

BOOL messageBoxProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const BoxInfo* info = reinterpret_cast<const BoxInfo*>(lParam);
    // 0xFFFF is the id MessageBox gives the icon item. The template holds no icon name, so the
    // picture has to be set here.
    if (info->icon) SendDlgItemMessage(dlg, 0xFFFF, STM_SETICON, LoadIcon(0, info->icon), 0);
    MessageBeep(info->type & MB_ICONMASK);
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
    int id = static_cast<int>(wParam);
    // Escape (IDCANCEL) only ends a box that has a Cancel button, or a box with one button.
    if (id == IDCANCEL && !GetDlgItem(dlg, IDCANCEL)) {
      // Without a Cancel button, Escape counts as OK in a plain OK box. Yes/No and
      // Abort/Retry/Ignore boxes have no IDOK, so they stay open until a button is chosen.
      if (GetDlgItem(dlg, IDOK) && !GetDlgItem(dlg, IDNO) && !GetDlgItem(dlg, IDRETRY)) id = IDOK;
      else return TRUE;
    }
    if (!GetDlgItem(dlg, id)) return TRUE;
    EndDialog(dlg, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

}  // namespace dialog

PLT_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string message = text ? text : "";
  std::string title = caption ? caption : "Error";
  std::vector<dialog::ButtonSpec> buttons = dialog::buttonsOf(type);
  LPCSTR icon = dialog::iconOf(type);
  // Measure the text in dialog units of the system font.
  int baseX, baseY;
  dialog::systemBaseUnits(&baseX, &baseY);
  HDC dc = GetDC(0);
  // The template is written without a point size, so it has no DS_SETFONT. The text must therefore
  // be measured in the system font, or the item would not fit it.
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT r = controls::makeRect(0, 0, GetSystemMetrics(SM_CXSCREEN) * 2 / 3, 0);
  DrawText(dc, message.c_str(), static_cast<int>(message.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // Pixels become dialog units (4 per baseX, 8 per baseY), rounded up so that no text is cut off.
  // With baseX 8, a width of 101 gives (404 + 7) / 8 = 51, plus 2 spare = 53. Empty text still
  // gets the height of one line.
  int textW = (r.right * 4 + baseX - 1) / baseX + 2, textH = (std::max<int>(r.bottom, baseY) * 8 + baseY - 1) / baseY;
  // Includes the 8 units between icon and text, which is why the icon item below is iconW - 8
  // wide. A 32-pixel icon with baseX 8 gives 16 + 8 = 24.
  int iconW = icon ? (GetSystemMetrics(SM_CXICON) * 4 + baseX - 1) / baseX + 8 : 0;
  int iconH = icon ? (GetSystemMetrics(SM_CYICON) * 8 + baseY - 1) / baseY : 0;
  int buttonW = 40, buttonH = 14, gap = 8;
  int rowW = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
  int width = std::max(iconW + textW, rowW) + 16;
  // The caption is estimated at 4 units a character, plus 24 for the frame: "Print" asks for 44.
  int width2 = std::max(width, static_cast<int>(title.size()) * 4 + 24);
  int bodyH = std::max(textH, iconH);
  int height = 8 + bodyH + 8 + buttonH + 6;

  int screenW = GetSystemMetrics(SM_CXSCREEN) * 4 / baseX, screenH = GetSystemMetrics(SM_CYSCREEN) * 8 / baseY;
  dialog::TemplateWriter w(WS_POPUP | WS_CAPTION | DS_MODALFRAME | ((type & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0),
                           (screenW - width2) / 2, (screenH - height) / 3, width2, height, title);
  if (icon) w.Item(dialog::kStaticClass, "", 0xFFFF, SS_ICON, 8, 8, iconW - 8, iconH);
  w.Item(dialog::kStaticClass, message, 0xFFFE, SS_LEFT | SS_NOPREFIX, 8 + iconW, 8 + (bodyH - textH) / 2, textW, textH);
  // The MB_DEFBUTTON bits shifted down give a zero-based index, held to the last button:
  // MB_DEFBUTTON3 on a Yes/No box gives min(2, 1) = 1, the No button.
  int defIndex = std::min<int>(((type & MB_DEFMASK) >> 8), static_cast<int>(buttons.size()) - 1);
  int x = (width2 - rowW) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Only the first button starts a group, so the arrow keys move through the whole row.
    DWORD style = (static_cast<int>(i) == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    w.Item(dialog::kButtonClass, buttons[i].text, buttons[i].id, style, x, 8 + bodyH + 8, buttonW, buttonH);
    x += buttonW + gap;
  }
  // Must stay alive while the dialog is being created, since lParam carries only its address.
  dialog::BoxInfo info{type, icon};
  HWND box = PltCreateDialogFromBytes(0, w.Bytes().data(), static_cast<DWORD>(w.Bytes().size()), owner, dialog::messageBoxProc,
                                      reinterpret_cast<LPARAM>(&info));
  if (!box) return 0;
  if (HWND def = GetDlgItem(box, buttons[static_cast<size_t>(defIndex)].id)) {
    SendMessage(box, DM_SETDEFID, buttons[static_cast<size_t>(defIndex)].id, 0);
    if (!(type & MB_NOFOCUS)) SetFocus(def);
  }
  return dialog::runModal(box, owner);
}
