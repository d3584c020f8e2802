// The designer's command processor and menu graying (see command_processor.h).
#include "designer/command_processor.h"

#include <string>

#include "designer/design_drop.h"
#include "designer/design_surface.h"
#include "designer/designer_settings.h"
#include "designer/designer_state.h"
#include "designer/formatting_commands.h"
#include "designer/generator_definition.h"
#include "designer/generator_settings.h"
#include "designer/menu_preview.h"
#include "designer/object_list_dialog.h"
#include "designer/properties_command.h"
#include "designer/small_dialogs.h"
#include "designer/style_dialogs.h"
#include "designer/status_line.h"
#include "designer/table_order.h"
#include "designer/tab_order.h"
#include "designer/toolbox.h"
#include "model/custom_classes.h"
#include "model/duplicate_objects.h"
#include "model/delete_objects.h"
#include "model/file_commands.h"
#include "model/form_file_writer.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_clipboard.h"
#include "model/object_groups.h"
#include "model/object_paste.h"
#include "model/object_properties.h"
#include "model/selection_marks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "plcmpmgr.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

constexpr WORD kNew = 10, kOpen = 11, kSave = 12, kSaveAs = 13, kPrint = 14, kExit = 15, kEditScript = 16, kHelp = 18,
               kAbout = 19, kUndo = 20, kCut = 21, kCopy = 22, kPaste = 23, kDelete = 24, kDuplicate = 25,
               kOptions = 33, kTest = 37, kFront = 60, kBack = 61, kTabOrder = 64, kSettings = 89, kExport = 113,
               kGroup = 580, kRunJoin = 601, kFormGenerator = 602, kFormGeneratorOptions = 603,
               kRunQueryMenu = 606;
// The numbers 65 to 74 must stay in one run: _PROCESSMENU takes the six from kAlignFirst as
// alignments, and _UPDATEMENU grays the whole range up to kSameHeight.
constexpr WORD kAlignFirst = 65, kSpaceAcross = 71, kSpaceDown = 72, kSameWidth = 73, kSameHeight = 74;
constexpr WORD kAddLibrary = 9, kObjectList = 34, kMenuPreview = 38, kEditMenu = 39;
constexpr WORD kWindowStyle = 36, kPanel = 559, kProperties = 1001, kAttributes = 1003, kSecondPage = 1011;
constexpr UINT kHelpFileString = 499;

HMENU frameMenu() { return GetMenu(task().host.mainWindow); }

HWND surfaceOf() { return state().surface; }

bool isTool(WORD id) {
  switch (id) {
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
    case 550: case 551: case 555: case 556: case 557: case 558: case 560: case 570: case 599:
      return true;
    default:
      return false;
  }
}

// The marks are redrawn and a temporary group dropped while the old object is still the current
// one, since both steps depend on it. The status notice is posted and arrives after the change.
void clearSelection(HWND surface) {
  REDRAWSELECTION(surface);
  int16_t current = currentObject(surface);
  if (ISGROUPSELECT(surfaceForm(surface), current)) DROPGROUPSELECT(surfaceForm(surface), current);
  setCurrentObject(surface, -1);
  postStatusNotice(surface);
}

void chooseTool(HWND surface, WORD tool) {
  DesignerState& d = state();
  // Must run before d.tool changes, or the old tool's menu item would stay checked.
  CheckMenuItem(frameMenu(), d.tool, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(frameMenu(), tool, MF_BYCOMMAND | MF_CHECKED);
  d.tool = tool;
  if (d.toolbox != 0) SendMessage(d.toolbox, WM_COMMAND, tool, 0);
  // Going back to the selection tool keeps what is selected; another tool drops it.
  if (tool != kToolSelection) clearSelection(surface);
  // For the custom control tool the cursor and the palette wait until a class is picked, which
  // chooseCustomClass sees to.
  if (tool != kKindCustomControl) {
    if (d.palette != 0) SendMessage(d.palette, WM_COMMAND, static_cast<WPARAM>(-1), 0);
    SETCLASSCURSOR2(surface, tool);
  }
}

// Saves the form as it is before a command changes it, so it must be called before the change. The
// command's number goes into undoState after a successful save, which is what makes Undo
// available.
void undoCopy(HWND surface, WORD id) {
  DesignerState& d = state();
  std::string name = d.undoFile;
  if (SAVEFORMFROMDESIGNER(surface, name.data()) != 0) d.undoState = static_cast<int16_t>(id);
}

// undoState is -1 while there is no undo file, 0 when the file holds nothing to restore, and above
// 0 the number of the command that can be undone. If no temporary name can be had it stays -1, and
// the next command tries again.
void makeUndoFile() {
  DesignerState& d = state();
  char name[144] = {};
  if (GetTempFileName(0, "PLT", 0, name) == 0) return;
  HFILE file = _lcreat(name, 0);
  if (file != HFILE_ERROR) _lclose(file);
  d.undoFile = name;
  d.undoState = 0;
}

// The custom control tool: the user picks the class to place in the class list, with the tool
// windows disabled meanwhile; without a pick the selection tool comes back.
void chooseCustomClass(HWND frame, HWND surface) {
  DesignerState& d = state();
  chooseTool(surface, kKindCustomControl);
  for (HWND tools : {d.toolbox, d.palette})
    if (tools != 0) EnableWindow(tools, FALSE);
  bool picked = CUSTOMCONTROLSDLG(surface) != 0;
  for (HWND tools : {d.toolbox, d.palette})
    if (tools != 0) EnableWindow(tools, TRUE);
  if (!picked) {
    // Posted, so the return to the selection tool runs after the present command has ended.
    PostMessage(frame, WM_COMMAND, kToolSelection, 0);
    return;
  }
  SETCLASSCURSOR2(surface, kKindCustomControl);
  if (d.palette != 0) SendMessage(d.palette, WM_COMMAND, static_cast<WPARAM>(FINDCURRENTCUSTOMCLASS()), 0);
}

// Adds a custom control library; its classes' tool bitmaps join the palette (made when there is
// none yet, and then shown).
void addCustomLibrary(HWND frame, HWND) {
  DesignerState& d = state();
  // Taken before loading, so that the bitmaps are asked for from the first new class on and not
  // for those already there.
  WORD before = GETCUSTOMCLASSCOUNT();
  if (LOADCUSTOMDLL(frame, "") == 0) return;
  HGLOBAL entries = 0;
  int n = GETCUSTOMTOOLBITMAPS(&entries, static_cast<int16_t>(before));
  if (n > 0) {
    if (d.palette != 0) {
      SendMessage(d.palette, kAddPaletteButtons, static_cast<WPARAM>(n), static_cast<LPARAM>(entries));
    } else {
      POINT at{0, 63};
      ClientToScreen(frame, &at);
      d.palette = CREATETOOLPALETTE(frame, WS_POPUP | WS_BORDER, at.x, at.y, 24, 24, 1, paletteColumns(n), n, entries, TRUE);
    }
  }
  task().settings.customToolBox = 1;
}

// Opens (or raises) the menu preview and has it build the form's menu.
void openMenuPreview(HWND frame, HWND surface) {
  HGLOBAL form = surfaceForm(surface);
  // The preview is handed the form's handle in wParam, whether it was just made or had been open.
  if (HWND preview = OPENMENUPREVIEW(frame, form)) SendMessage(preview, WM_USER + 1, form, 0);
  markChanged();
}

void runProgram(LPCSTR program) {
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  WinExec(program, SW_SHOWNORMAL);
  SetCursor(previous);
}

void editScript(HWND frame) {
  char name[128] = {};
  GETCURRENTFORMFILE(name);
  size_t length = std::char_traits<char>::length(name);
  // The script's name is the form file's with its last character replaced: FORM.XYZ gives
  // FORM.XYS.
  if (length > 0) name[length - 1] = 'S';
  PLCMPMGR_EDITFILE(frame, name, 1);
}

void showHelp() {
  char file[14] = {}, path[128] = {};
  LoadString(task().host.instance, kHelpFileString, file, sizeof file);
  MODULEDIRFILE(task().host.mainWindow, file, path);
  WinHelp(task().host.mainWindow, path, HELP_INDEX, 0);
}

// Switches the tab order mode. d.tabOrder.on, the menu check and host.orderingMode change together
// and must stay in step.
void toggleTabOrder(HWND frame, HWND surface) {
  DesignerState& d = state();
  if (d.menuPreview != 0) DestroyWindow(d.menuPreview);
  if (d.tabOrder.on) {
    CheckMenuItem(frameMenu(), kTabOrder, MF_BYCOMMAND | MF_UNCHECKED);
    ENDTABSEQUENCE(surface);
    markChanged();
    d.tabOrder.on = false;
    task().host.orderingMode = 0;
    return;
  }
  if (currentObject(surface) >= 0) clearSelection(surface);
  else if (d.tool != kToolSelection) SendMessage(frame, WM_COMMAND, kToolSelection, 0);
  // Saved before the mode starts, so one Undo takes back the whole ordering and not a single step
  // of it.
  undoCopy(surface, kTabOrder);
  if (BEGINTABSEQUENCE(surface)) {
    CheckMenuItem(frameMenu(), kTabOrder, MF_BYCOMMAND | MF_CHECKED);
    d.tabOrder.on = true;
    task().host.orderingMode = 1;
  }
}

void options(HWND frame, HWND surface) {
  if (OPTIONSCOMMAND(frame) == 0) return;
  InvalidateRect(surface, nullptr, TRUE);
  postStatusNotice(surface);
  if (task().settings.rulers)
    for (HWND ruler : state().rulers) InvalidateRect(ruler, nullptr, TRUE);
  RECT client;
  GetClientRect(frame, &client);
  // Sends the frame its present size, so it handles the new options as a resize although the
  // window has not changed.
  SendMessage(frame, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
}

void deleteCurrent(HWND surface) {
  // The result of DELETEOBJECT becomes the current object; the old number must not be used after
  // the deletion.
  setCurrentObject(surface, DELETEOBJECT(surface, currentObject(surface)));
  postStatusNotice(surface);
  markChanged();
}

void duplicate(HWND surface) {
  REDRAWSELECTION(surface);
  HGLOBAL form = surfaceForm(surface);
  int16_t current = currentObject(surface);
  int16_t copy = ISANYGROUP(form, current) ? DUPLICATEGROUP(&form, current) : DUPLICATEOBJECTRECORD(&form, current);
  // Duplicating takes the form handle by address and may change it, so the window gets the handle
  // back before the calls below that go through the surface.
  SetWindowWord(surface, kFormWindowWordRecord, form);
  setCurrentObject(surface, copy);
  postStatusNotice(surface);
  // A negative number means that no copy was made, so there is nothing to redraw.
  if (copy >= 0) INVALIDATEOBJECT(surface, copy);
  markChanged();
}

// The palette reports a chosen class: it becomes the class to place with the custom control tool.
LRESULT paletteChoice(HWND surface, LPARAM lParam) {
  DesignerState& d = state();
  if (surfaceForm(surface) == 0) return 0;
  d.tool = kKindCustomControl;
  if (d.toolbox != 0) SendMessage(d.toolbox, WM_COMMAND, kKindCustomControl, 0);
  clearSelection(surface);
  SETCLASSCURSOR2(surface, kKindCustomControl);
  // The palette sends its own window in the low word of lParam and the class number in the high
  // word.
  SELECTCUSTOMCLASS(static_cast<int16_t>(HIWORD(lParam)));
  return 0;
}

void groupOrUngroup(HWND surface) {
  int16_t current = currentObject(surface);
  // TOGGLEGROUP takes the current object by address; the value it leaves there is the one selected
  // afterwards. A result of 0 ends the command with the selection as it was.
  if (TOGGLEGROUP(surface, &current) == 0) return;
  setCurrentObject(surface, current);
  postStatusNotice(surface);
  markChanged();
}

}  // namespace

namespace plt::designer {

bool isFillPattern(int id) { return id == 41 || id == 42 || (id >= 401 && id <= 415); }

}  // namespace plt::designer

void DELETEUNDOFILE() {
  DesignerState& d = state();
  // A state of 0 or more means that the file was made, even if there is nothing to undo at the
  // moment.
  if (d.undoState >= 0 && !d.undoFile.empty()) {
    OFSTRUCT info{};
    OpenFile(d.undoFile.c_str(), &info, OF_DELETE);
  }
}

// Runs one menu command on the design surface. Before the command itself it settles the tab order
// mode and the undo state, and commands that can be undone save their copy just before they change
// the form.
PLT_API LRESULT _PROCESSMENU(HWND frame, WORD id, LPARAM lParam) {
  PLT_ENTRY(0);
  DesignerState& d = state();
  HWND surface = surfaceOf();
  // In the 16-bit layout a control puts its window in the low word and a menu leaves it 0. Of the
  // controls, the palette is the one heard here.
  if (LOWORD(lParam) != 0) return d.palette != 0 && LOWORD(lParam) == d.palette ? paletteChoice(surface, lParam) : 0;
  // Another command first ends the tab order mode by way of the frame. The message is sent, so the
  // mode is over before the command goes on.
  if (d.tabOrder.on && id != kTabOrder) SendMessage(frame, WM_COMMAND, kTabOrder, 0);
  if (surfaceForm(surface) == 0) return 0;
  if (d.undoState == -1) makeUndoFile();
  // Other commands make the saved copy out of date, and Undo would then take back more than one
  // step. Ending the tab order is excepted, because the copy made at its start has to last until
  // the ordering is complete.
  bool keepsUndo = id == kHelp || id == kAbout || id == kUndo || id == kToolSelection || (id == kTabOrder && d.tabOrder.on);
  if (!keepsUndo && d.undoState > 0) d.undoState = 0;
  int16_t current = currentObject(surface);
  switch (id) {
    case kNew:
    case kOpen:
      if (d.menuPreview != 0) DestroyWindow(d.menuPreview);
      _PROCEEDFILEIO(surface, id);
      return 0;
    case kSave:
    case kSaveAs:
    case kExport:
      return _PROCEEDFILEIO(surface, id);
    case kExit:
      // A result of 0 keeps the designer open, with its undo file still in place.
      if (_PROCEEDFILEIO(surface, kExit) != 0) {
        DELETEUNDOFILE();
        DestroyWindow(task().host.mainWindow);
      }
      return 0;
    case kPrint: PRINTFORM(task().host.instance, surface, surfaceForm(surface), ""); return 0;
    case kEditScript: editScript(frame); return 0;
    case kHelp: showHelp(); return 0;
    case kUndo:
      if (d.undoState > 0) {
        std::string name = d.undoFile;
        OPENFORMINDESIGNER(surface, name.data());
        markChanged();
        // There is one level of undo: once restored, the same copy is not offered again.
        d.undoState = 0;
      }
      return 0;
    case kCut:
      // The objects are deleted after they have reached the clipboard, so a failed copy loses
      // nothing.
      if (COPYSELECTIONTOCLIPBOARD(surface, current) != 0) deleteCurrent(surface);
      return 0;
    case kCopy:
      COPYSELECTIONTOCLIPBOARD(surface, current);
      return 0;
    case kPaste:
      // The designer's own format goes first; other contents need a selected object to go into.
      if (IsClipboardFormatAvailable(task().host.viewFormat)) PASTEOBJECTSCOMMAND(surface, nullptr);
      else if (current >= 0) PASTEINTOOBJECT(surface, surfaceForm(surface), current);
      markChanged();
      return 0;
    case kDelete:
      undoCopy(surface, kDelete);
      deleteCurrent(surface);
      return 0;
    case kDuplicate: duplicate(surface); return 0;
    case kOptions: options(frame, surface); return 0;
    case kTest:
      // The status line is applied while `current` is still selected; the steps after it drop the
      // selection.
      if (task().host.statusWindow != 0) APPLYSTATUSLINE(task().host.statusWindow, current);
      REDRAWSELECTION(surface);
      if (ISGROUPSELECT(surfaceForm(surface), current)) DROPGROUPSELECT(surfaceForm(surface), current);
      setCurrentObject(surface, -1);
      // Sent and not posted, so the status line has caught up before the test window runs.
      sendStatusNotice(surface);
      _TESTWINDOW(surface);
      return 0;
    case kFront:
      setCurrentObject(surface, BRINGOBJECTTOFRONT(surface, current));
      return 0;
    case kBack:
      setCurrentObject(surface, SENDOBJECTTOBACK(surface, current));
      return 0;
    case kTabOrder: toggleTabOrder(frame, surface); return 0;
    case kSpaceAcross:
    case kSpaceDown:
      undoCopy(surface, id);
      SPACEGROUPMEMBERS(surface, current, id == kSpaceDown,
                        id == kSpaceDown ? task().settings.vertSpacing : task().settings.horzSpacing);
      return 0;
    case kSameWidth:
    case kSameHeight:
      undoCopy(surface, id);
      SAMESIZEGROUPMEMBERS(surface, current, id == kSameHeight);
      return 0;
    case kSettings: SETTINGSCOMMAND(surface); return 0;
    case kAbout: _ABOUTDLGCALL(frame); return 0;
    case kAddLibrary: addCustomLibrary(frame, surface); return 0;
    case kObjectList: {
      if (d.menuPreview != 0) DestroyWindow(d.menuPreview);
      clearSelection(surface);
      std::string name = d.undoFile;
      bool copied = SAVEFORMFROMDESIGNER(surface, name.data()) != 0;
      // The copy is made before the list opens, but Undo is offered just when the list returns 1
      // and the save worked.
      if (OPENOBJECTLIST(surface) == 1 && copied) d.undoState = kObjectList;
      return 0;
    }
    case kMenuPreview:
      clearSelection(surface);
      openMenuPreview(frame, surface);
      return 0;
    case kEditMenu:
      if (EDITFORMMENUTEXT(surface) == 1) {
        clearSelection(surface);
        openMenuPreview(frame, surface);
      }
      return 0;
    case kWindowStyle:
      clearSelection(surface);
      if (EDITFORMWINDOWSTYLE(surface) == 1) {
        markChanged();
        postStatusNotice(surface);
        InvalidateRect(surface, nullptr, TRUE);
      }
      return 0;
    case kPanel:
      REDRAWSELECTION(surface);
      if (ISGROUPSELECT(surfaceForm(surface), current)) DROPGROUPSELECT(surfaceForm(surface), current);
      setCurrentObject(surface, -1);
      if (NEWPANELOBJECT(surface) == 1) markChanged();
      return 0;
    case kProperties: OBJECTPROPERTIESCOMMAND(task().host.statusWindow, surface, 1); return 0;
    case kAttributes: OBJECTPROPERTIESCOMMAND(task().host.statusWindow, surface, 0); return 0;
    case kSecondPage: OBJECTPROPERTIESCOMMAND(task().host.statusWindow, surface, 2); return 0;
    case kGroup: groupOrUngroup(surface); return 0;
    case kRunJoin: runProgram("PLTJOIN.EXE"); return 0;
    case kRunQueryMenu: runProgram("QRYMENU.EXE"); return 0;
    case kFormGenerator:
      undoCopy(surface, id);
      generateFormInDesigner(frame, surface);
      return 0;
    case kFormGeneratorOptions: EDITFORMGENOPTIONS(surface); return 0;
    default: break;
  }
  if (id >= kAlignFirst && id < kAlignFirst + 6) {
    undoCopy(surface, id);
    ALIGNGROUPMEMBERS(surface, current, id);
  } else if (id == kKindCustomControl) {
    // Tested ahead of isTool, so this tool goes through the class choice and not straight to
    // chooseTool.
    chooseCustomClass(frame, surface);
  } else if (isTool(id)) {
    chooseTool(surface, id);
  } else {
    // Whatever is left, fonts or fills or an unknown number, is passed on with its id.
    runFormattingCommand(surface, id);
  }
  return 0;
}

PLT_API void _UPDATEMENU(HWND frame) {
  PLT_ENTRY_VOID();
  DesignerState& d = state();
  HMENU menu = GetMenu(frame);
  HWND surface = d.surface;
  HGLOBAL form = surfaceForm(surface);
  int16_t current = currentObject(surface);
  bool selected = current >= 0;
  bool group = ISANYGROUP(form, current) != 0;
  auto gray = [&](UINT item, bool grayed) { EnableMenuItem(menu, item, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED)); };
  // Grays Undo both for -1, no file yet, and for 0, nothing to restore.
  gray(kUndo, d.undoState < 1);
  gray(kFront, !selected || group);
  gray(kBack, !selected || group);
  for (UINT item : {kCut, kCopy, kDelete, kDuplicate}) gray(item, !selected);
  // Paste needs either the designer's own format on the clipboard or a selected object to paste
  // into, the same two cases that _PROCESSMENU tells apart.
  gray(kPaste, !selected && !IsClipboardFormatAvailable(task().host.viewFormat));
  // Alignment, spacing and equal size work on the members of a group, so a single object leaves
  // them gray.
  for (UINT item = kAlignFirst; item <= kSameHeight; ++item) gray(item, !group);
}
