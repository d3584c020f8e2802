// ChooseColor: 48 basic colours, 16 custom colours, and (opened fully) the red, green and blue
// values of the colour being defined with its sample.
#include <algorithm>

#include "controls/control_util.h"
#include "dialog/commdlg_common.h"
#include "dialog/template_writer.h"

namespace commdlg {

namespace {

// Runs the modal colour chooser and hands the result back through the caller's structure.
// ChooseColor builds the template and a ColorDialog, and the dialog's messages then reach Handle.
// Clicks on the colour grids and typing in the edit fields both end in current_, which the sample
// shows; custom colours are edited in a private copy. Only OK writes the colour and the custom
// colours back, so Cancel leaves the caller's data as it was.
constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
// In dialog units. The colour-definition controls start at 152, so at this width they lie outside
// the window.
constexpr int kCompactWidth = 148;
constexpr int kFullWidth = 276;

// Stored row by row, eight to a row; pick and draw both use row * kColumns + column, so reordering
// moves the swatches on screen too.
const COLORREF kBasic[kColumns * kBasicRows] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),   RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

// The template holds all controls whatever the flags say. CC_FULLOPEN only chooses the starting
// width, so COLOR_MIX can open the dialog fully by widening it.
std::vector<uint8_t> colorTemplate(DWORD flags) {
  using dialog::TemplateWriter;
  int width = (flags & CC_FULLOPEN) ? kFullWidth : kCompactWidth;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 2, 0, width, 186, "Color", 8, "MS Sans Serif");
  t.Item(dialog::kStaticClass, "&Basic Colors:", 0xFFFF, SS_LEFT, 4, 4, 140, 9)
      .Item(dialog::kButtonClass, "", COLOR_BOX1, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 4, 14, 140, 86)
      .Item(dialog::kStaticClass, "&Custom Colors:", 0xFFFF, SS_LEFT, 4, 106, 140, 9)
      .Item(dialog::kButtonClass, "", COLOR_CUSTOM1, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 4, 116, 140, 28)
      .Item(dialog::kButtonClass, "&Define Custom Colors...", COLOR_MIX,
            BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | ((flags & CC_PREVENTFULLOPEN) ? WS_DISABLED : 0), 4, 150, 138, 14)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 166, 44, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 52, 166, 44, 14)
      .Item(dialog::kButtonClass, "", COLOR_CURRENT, BS_OWNERDRAW | WS_DISABLED, 152, 14, 116, 60)
      .Item(dialog::kStaticClass, "&Red:", 0xFFFF, SS_RIGHT, 152, 86, 40, 9)
      .Item(dialog::kEditClass, "", COLOR_RED, WS_BORDER | WS_TABSTOP | WS_GROUP, 196, 84, 30, 12)
      .Item(dialog::kStaticClass, "&Green:", 0xFFFF, SS_RIGHT, 152, 102, 40, 9)
      .Item(dialog::kEditClass, "", COLOR_GREEN, WS_BORDER | WS_TABSTOP | WS_GROUP, 196, 100, 30, 12)
      .Item(dialog::kStaticClass, "Bl&ue:", 0xFFFF, SS_RIGHT, 152, 118, 40, 9)
      .Item(dialog::kEditClass, "", COLOR_BLUE, WS_BORDER | WS_TABSTOP | WS_GROUP, 196, 116, 30, 12)
      .Item(dialog::kButtonClass, "&Add to Custom Colors", COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 152, 150, 116, 14);
  return t.Bytes();
}

class ColorDialog : public Handler {
 public:
  // Takes a copy of the custom colours, or white when the caller gives none. The mask drops the
  // top byte of the starting colour, leaving only red, green and blue.
  explicit ColorDialog(CHOOSECOLOR* cc) : cc_(cc) {
    for (int i = 0; i < 16; ++i) custom_[i] = cc->lpCustColors ? cc->lpCustColors[i] : RGB(255, 255, 255);
    current_ = (cc->Flags & CC_RGBINIT) ? cc->rgbResult & 0xFFFFFF : RGB(0, 0, 0);
  }

  BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        showValues(dlg);
        if (cc_->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dlg, COLOR_MIX), FALSE);
        return TRUE;
      case WM_DRAWITEM:
        draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      case WM_COMMAND:
        // The control id is the whole of wParam, and the notification code is the high word of
        // lParam.
        return command(dlg, wParam, static_cast<int16_t>(HIWORD(lParam)));
      default:
        return FALSE;
    }
  }

 private:
  BOOL command(HWND dlg, WPARAM id, int code) {
    switch (id) {
      case COLOR_BOX1:
      case COLOR_CUSTOM1:
        if (code == BN_CLICKED) pick(dlg, static_cast<int>(id));
        return TRUE;
      case COLOR_RED: case COLOR_GREEN: case COLOR_BLUE:
        // Changes made by showValues are ignored here. Otherwise, going from black to
        // (255,128,64), writing red would rebuild current_ as (255,0,0) from the old fields, and
        // green and blue would then be written as 0.
        if (code == EN_CHANGE && !updating_) {
          current_ = RGB(Value(dlg, COLOR_RED), Value(dlg, COLOR_GREEN), Value(dlg, COLOR_BLUE));
          InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, FALSE);
        }
        return TRUE;
      case COLOR_ADD:
        custom_[nextCustom_] = current_;
        // Slots are filled in turn and wrap from 15 to 0, overwriting older colours.
        nextCustom_ = (nextCustom_ + 1) % 16;
        InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM1), nullptr, FALSE);
        return TRUE;
      case COLOR_MIX: {
        RECT r = controls::makeRect(0, 0, kFullWidth, 186);
        MapDialogRect(dlg, &r);
        RECT wr, cr;
        GetWindowRect(dlg, &wr);
        GetClientRect(dlg, &cr);
        // The mapped width is a client width, so the borders are added: with a 310 pixel window
        // around a 300 pixel client, a mapped 552 becomes 562. The height stays.
        SetWindowPos(dlg, 0, 0, 0, r.right + (wr.right - wr.left - cr.right), wr.bottom - wr.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        return TRUE;
      }
      case IDOK:
        cc_->rgbResult = current_;
        if (cc_->lpCustColors) std::copy(custom_, custom_ + 16, cc_->lpCustColors);
        EndDialog(dlg, IDOK);
        return TRUE;
      case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      default:
        return FALSE;
    }
  }

  // Empty or non-numeric text counts as 0, and 300 is cut to 255, so each part fits the byte RGB
  // gives it.
  static int Value(HWND dlg, int id) {
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    return ok ? std::min<int>(255, static_cast<int>(v)) : 0;
  }

  void showValues(HWND dlg) {
    updating_ = true;
    SetDlgItemInt(dlg, COLOR_RED, GetRValue(current_), FALSE);
    SetDlgItemInt(dlg, COLOR_GREEN, GetGValue(current_), FALSE);
    SetDlgItemInt(dlg, COLOR_BLUE, GetBValue(current_), FALSE);
    updating_ = false;
    // The sample needs its own invalidation, because the edit notifications that would trigger it
    // were muted above.
    InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, FALSE);
  }

  // The swatch under the cursor of the last click.
  void pick(HWND dlg, int id) {
    HWND box = GetDlgItem(dlg, id);
    // A button click notification carries no coordinates, so the cursor position of the last
    // message is used. It is in screen coordinates, which can be negative with several monitors,
    // hence the signed casts.
    DWORD pos = GetMessagePos();
    POINT p{static_cast<int16_t>(LOWORD(pos)), static_cast<int16_t>(HIWORD(pos))};
    ScreenToClient(box, &p);
    RECT rc;
    GetClientRect(box, &rc);
    int rows = id == COLOR_BOX1 ? kBasicRows : kCustomRows;
    // Scales the point to a cell: in a basic box 280 by 172 pixels, (100,60) gives column 2 and
    // row 2, index 18. The lower bound of 1 avoids dividing by zero, and the clamps keep the index
    // inside the table when the point falls outside the box.
    int col = std::clamp(p.x * kColumns / std::max<int>(1, rc.right), 0, kColumns - 1);
    int row = std::clamp(p.y * rows / std::max<int>(1, rc.bottom), 0, rows - 1);
    int index = row * kColumns + col;
    current_ = id == COLOR_BOX1 ? kBasic[index] : custom_[index];
    // The next "Add to Custom Colors" then replaces the slot just clicked.
    if (id == COLOR_CUSTOM1) nextCustom_ = index;
    showValues(dlg);
  }

  void draw(const DRAWITEMSTRUCT* d) {
    if (d->CtlID == COLOR_CURRENT) {
      HBRUSH b = CreateSolidBrush(current_);
      FillRect(d->hDC, &d->rcItem, b);
      DeleteObject(b);
      controls::frameSys(d->hDC, d->rcItem, COLOR_WINDOWFRAME);
      return;
    }
    bool basic = d->CtlID == COLOR_BOX1;
    int rows = basic ? kBasicRows : kCustomRows;
    controls::fillSys(d->hDC, d->rcItem, COLOR_WINDOW);
    int w = d->rcItem.right - d->rcItem.left, h = d->rcItem.bottom - d->rcItem.top;
    for (int i = 0; i < kColumns * rows; ++i) {
      int c = i % kColumns, r = i / kColumns;
      // Multiplying before dividing spreads leftover pixels over the cells: at width 283 the
      // columns start at 0, 35, 70 and 106. The inset of 2 leaves a gap of 4 between neighbours.
      RECT cell = controls::makeRect(d->rcItem.left + c * w / kColumns + 2, d->rcItem.top + r * h / rows + 2,
                                     d->rcItem.left + (c + 1) * w / kColumns - 2, d->rcItem.top + (r + 1) * h / rows - 2);
      HBRUSH b = CreateSolidBrush(basic ? kBasic[i] : custom_[i]);
      FillRect(d->hDC, &cell, b);
      DeleteObject(b);
      controls::frameSys(d->hDC, cell, COLOR_WINDOWFRAME);
    }
    // Drawn last, as DrawFocusRect inverts what is already there; the fill at the top removes any
    // earlier one.
    if (d->itemState & ODS_FOCUS) {
      RECT f = d->rcItem;
      DrawFocusRect(d->hDC, &f);
    }
  }

  // Borrowed from the caller and written on OK, so it must outlive the dialog.
  CHOOSECOLOR* cc_;
  COLORREF custom_[16];
  COLORREF current_;
  int nextCustom_ = 0;
  // True while showValues fills the edit fields.
  bool updating_ = false;
};

}  // namespace

}  // namespace commdlg

PLT_API BOOL ChooseColor(LPCHOOSECOLOR cc) {
  if (!cc || !commdlg::checkCall(cc->lStructSize, cc->Flags, CC_ENABLEHOOK, cc->lpfnHook)) return FALSE;
  // Lives on the stack, which suffices because runDialog returns only once the dialog has ended.
  commdlg::ColorDialog handler(cc);
  commdlg::Run run = commdlg::makeRun(cc->hwndOwner, cc->hInstance, cc->Flags, CC_ENABLETEMPLATE, CC_ENABLETEMPLATEHANDLE,
                                      CC_ENABLEHOOK, cc->lpTemplateName, cc->hInstance, cc->lpfnHook,
                                      reinterpret_cast<LPARAM>(cc));
  run.builtIn = commdlg::colorTemplate(cc->Flags);
  run.handler = &handler;
  // Any result other than IDOK is reported as FALSE.
  return commdlg::runDialog(run) == IDOK;
}
