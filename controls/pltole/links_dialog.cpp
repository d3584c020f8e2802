// The Links dialog (update, switch between automatic and manual update, cut off or point to
// another file the links of the document, everything undone by Cancel), the prompt after loading
// a document with links out of date, and the notice that some links were unavailable.
#include <vector>

#include "class_registry.h"
#include "kernel/locked_block.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

// Lets the user work on live OLE links while keeping a way back. initLinks lists the links and
// clones each one; the command handlers then change the real objects and mark their nodes as
// changed. OK deletes the clones, while Cancel swaps them back in for the changed nodes. The
// handlers find the document and nodes through g_links, which initLinks must have set, and visit
// the lines through FORLISTEDLINKS. setControls runs after each command so that the buttons match
// the selection.
constexpr int kLinksTemplate = 1025;
constexpr int kUnavailableTemplate = 1026;
constexpr int kList = 1025;
constexpr int kAutomatic = 1026;
constexpr int kManual = 1027;
constexpr int kUpdateNow = 1028;
constexpr int kCancelLink = 1029;
constexpr int kChangeLink = 1030;
constexpr int kIcon = 1031;
constexpr int kLinksButton = 1032;
constexpr int kColumns = 4;

enum Selection { kSelected = 0, kNotSelected = 1, kAll = 2 };

// The nodes of the dialog's lines; a line's item data is its index here.
struct LinksSession {
  ClientDoc* doc = nullptr;
  std::vector<ObjectNode*> nodes;
};
// Replaced as a whole by each initLinks, so the code relies on one Links dialog being open at a
// time.
LinksSession g_links;
// Runs on over all dialogs and is not reset, so a new clone does not reuse an earlier number.
// Nodes that are not links advance it too, which leaves gaps.
int g_cloneCounter = 0;

// A colon also ends the directory part: both "C:\DOCS\A.XLS" and "C:A.XLS" give "A.XLS". A path
// without a separator comes back whole.
std::string filePart(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string updateText(int option) {
  switch (option) {
    case kUpdateAutomatic: return text(1028);
    case kUpdateManual: return text(1029);
    case kUpdateUnavailable: return text(1030);
    default: return text(1031);
  }
}

// The longest prefix of the text whose extent fits the column, found by bisection on its length.
std::string fitColumn(HDC dc, const std::string& value, int width) {
  // A prefix of length low is taken to fit, and no prefix longer than high does. Rounding the
  // middle up makes each round shrink the range. With 5 characters of which 3 fit, it tries 3 (low
  // = 3), then 4 (high = 3), and stops.
  int low = 0, high = static_cast<int>(value.size());
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (static_cast<int>(LOWORD(GetTextExtent(dc, value.c_str(), middle))) <= width) low = middle;
    else high = middle - 1;
  }
  return value.substr(0, static_cast<size_t>(low));
}

// The line of a link: server class, file, item and update option, each cut to its column.
bool LINKTEXT(ObjectNode* node, ClientDoc* doc, std::string* line) {
  const std::string description = keyValue(atomText(node->classAtom));
  // A class without a description gives no line, and *line is left as it was. rebuildLine then
  // keeps the old text, while initLinks gives up the dialog.
  if (description.empty()) return false;
  const std::string columns[kColumns] = {description, filePart(atomText(node->documentAtom)), atomText(node->itemAtom),
                                         updateText(node->updateOption)};
  HDC dc = GetDC(doc->linksList);
  // The widths must be measured in the font the list draws with. WM_GETFONT answers 0 for the
  // system font; nothing is selected then, and nothing needs restoring.
  HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(doc->linksList, WM_GETFONT, 0, 0)));
  line->clear();
  for (int i = 0; i < kColumns; ++i) {
    // Each tab moves to the next stop that initLinks set in the list.
    if (i != 0) *line += '\t';
    *line += fitColumn(dc, columns[i], doc->columnWidth);
  }
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(doc->linksList, dc);
  return true;
}

int lineCount(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

ObjectNode* nodeOfLine(HWND list, int line) {
  // A failed query answers -1, which becomes a huge unsigned index and so ends in nullptr.
  const auto index = static_cast<size_t>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
  return index < g_links.nodes.size() ? g_links.nodes[index] : nullptr;
}

// The comparison with 0 also turns the error answer -1 into "not selected".
bool isSelected(HWND list, int line) { return SendMessage(list, LB_GETSEL, static_cast<WPARAM>(line), 0) > 0; }

// A list box cannot change a line's text in place, so the line is deleted and inserted again at
// the same position. Its item data and selection would be lost with it, so both are read first and
// set again afterwards.
void rebuildLine(HWND list, int line, ObjectNode* node) {
  std::string value;
  if (!LINKTEXT(node, g_links.doc, &value)) return;
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  const bool selected = isSelected(list, line);
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(value.c_str()));
  SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(line), data);
  SendMessage(list, LB_SETSEL, selected ? TRUE : FALSE, line);
}

// Visits the lines of one kind from top to bottom until the visitor returns false, and tells
// whether it got to the end. Visitors may rebuild a line during the walk, because rebuildLine
// keeps its position and selection.
template <typename Visit>
bool FORLISTEDLINKS(HWND list, Selection kind, Visit visit) {
  for (int line = 0; line < lineCount(list); ++line) {
    ObjectNode* node = nodeOfLine(list, line);
    if (node == nullptr) continue;
    // Static objects are passed over even when selected, so a cut-off link takes no part in later
    // commands. For kNotSelected a selected line compares true with false and is skipped.
    if (kind != kAll && (node->type == OT_STATIC || isSelected(list, line) != (kind == kSelected))) continue;
    if (!visit(line, node)) return false;
  }
  return true;
}

void setControls(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  int automatic = 0, manual = 0, unavailable = 0, any = 0;
  bool sameDocument = true;
  ATOM document = 0;
  FORLISTEDLINKS(list, kSelected, [&](int, ObjectNode* node) {
    ++any;
    if (node->updateOption == kUpdateAutomatic) ++automatic;
    else if (node->updateOption == kUpdateManual) ++manual;
    else if (node->updateOption == kUpdateUnavailable) ++unavailable;
    // The first link visited sets the document that the later ones are compared with.
    if (any == 1) document = node->documentAtom;
    else if (node->documentAtom != document) sameDocument = false;
    return true;
  });
  const bool nothing = any == 0;
  const bool live = automatic != 0 || manual != 0;
  // With one automatic and one unavailable link selected, Update Now is off and Cancel Link is on;
  // Change Link is on only if both name the same document.
  EnableWindow(GetDlgItem(dialog, kUpdateNow), !nothing && live && unavailable == 0);
  EnableWindow(GetDlgItem(dialog, kCancelLink), !nothing && live);
  // Links to different documents can be changed together only when all of them are unavailable.
  EnableWindow(GetDlgItem(dialog, kChangeLink), !nothing && (sameDocument || unavailable == any));
  // A mix of automatic and manual links leaves both buttons unchecked.
  CheckDlgButton(dialog, kAutomatic, !nothing && automatic != 0 && manual == 0 ? 1 : 0);
  CheckDlgButton(dialog, kManual, !nothing && manual != 0 && automatic == 0 ? 1 : 0);
  EnableWindow(GetDlgItem(dialog, kAutomatic), !nothing);
  EnableWindow(GetDlgItem(dialog, kManual), !nothing);
}

// Updates one link; a failure makes it unavailable, a success makes an unavailable one automatic.
void updateLink(HWND list, int line, ObjectNode* node) {
  ClientDoc* doc = g_links.doc;
  const int before = node->updateOption;
  const bool ok = CHECKOLESTATUS(OleUpdate(node->object), doc, node, true) == OLE_OK;
  // Set even when the update failed, so that Cancel puts the clone back in either case.
  node->changed = true;
  if (!ok) node->updateOption = kUpdateUnavailable;
  else if (node->updateOption == kUpdateUnavailable) node->updateOption = kUpdateAutomatic;
  if (node->updateOption != before) rebuildLine(list, line, node);
}

bool ask(HWND dialog, const std::string& message, const std::string& caption) {
  return MessageBox(dialog, message.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// "The selected links to X have been updated/changed. Y contains additional links to X ..."
std::string additionalLinksText(int first, int second, const std::string& linked) {
  char head[kWorkBufferSize] = {}, tail[kWorkBufferSize] = {};
  const std::string client = filePart(library().fileName);
  // The first text takes the linked file and then this document's file, the second only the linked
  // file; the table strings must have their placeholders in that order.
  wsprintf(head, text(first).c_str(), linked.c_str(), client.c_str());
  wsprintf(tail, text(second).c_str(), linked.c_str());
  return std::string(head) + tail;
}

// Updates each selected link and asks at most once per linked document whether its unselected
// links should follow. With links to A, A and B selected, and further unselected links to both,
// there are three updates and two questions.
void updateNow(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  FORLISTEDLINKS(list, kSelected, [&](int line, ObjectNode* node) {
    updateLink(list, line, node);
    // Tested after the update, so a link whose document was already asked about is still updated
    // itself.
    if (node->asked) return true;
    const ATOM document = node->documentAtom;
    bool others = false;
    FORLISTEDLINKS(list, kNotSelected, [&](int, ObjectNode* other) {
      others = others || other->documentAtom == document;
      return true;
    });
    if (!others) return true;
    const std::string linked = filePart(atomText(document));
    const bool yes = ask(dialog, additionalLinksText(1034, 1035, linked), text(1046));
    // Marks the selected links to this document whatever the answer was, so a No is not asked
    // again either.
    FORLISTEDLINKS(list, kSelected, [&](int, ObjectNode* same) {
      if (same->documentAtom == document) same->asked = true;
      return true;
    });
    if (yes)
      FORLISTEDLINKS(list, kNotSelected, [&](int otherLine, ObjectNode* other) {
        if (other->documentAtom == document) updateLink(list, otherLine, other);
        return true;
      });
    return true;
  });
  // The marks hold for one command only; the next Update Now may ask again.
  for (ObjectNode* node = g_links.doc->first; node != nullptr; node = node->next) node->asked = false;
}

void setOption(HWND dialog, int option) {
  HWND list = GetDlgItem(dialog, kList);
  FORLISTEDLINKS(list, kSelected, [&](int line, ObjectNode* node) {
    // Links that already have the option are not touched and not marked as changed.
    if (node->updateOption == option) return true;
    OLESTATUS status =
        OleSetLinkUpdateOptions(node->object, option == kUpdateManual ? oleupdate_oncall : oleupdate_always);
    if (CHECKOLESTATUS(status, g_links.doc, node, true) == OLE_OK) {
      node->updateOption = option;  // a refused option leaves the link as it was
      rebuildLine(list, line, node);
      node->changed = true;
    }
    return true;
  });
}

void cancelLinks(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  ClientDoc* doc = g_links.doc;
  FORLISTEDLINKS(list, kSelected, [&](int line, ObjectNode* node) {
    LPOLEOBJECT converted = nullptr;
    const std::string name = atomText(node->nameAtom);
    // The static copy is made before the link is deleted, so the node has an object at each point.
    // If the link cannot be deleted, the copy is dropped and the node stays as it was.
    if (OleObjectConvert(node->object, "Static", &node->client, doc->handle, name.c_str(), &converted) != OLE_OK)
      return true;
    if (CHECKOLESTATUS(OleDelete(node->object), doc, node, true) != OLE_OK) {
      OleDelete(converted);
      return true;
    }
    node->object = converted;
    node->updateOption = kUpdateNone;
    // The line stays in the list, but from here on FORLISTEDLINKS leaves it out of the selected
    // and unselected walks.
    node->type = OT_STATIC;
    rebuildLine(list, line, node);
    node->changed = true;
    return true;
  });
}

// Gives a link another document (its class and item stay); true when the link took it.
bool pointLinkTo(ObjectNode* node, const std::string& path) {
  ClientDoc* doc = g_links.doc;
  // The ObjectLink layout is class, document and item, each ended by a null, with one more null at
  // the end: "Sheet\0C:\A.XLS\0R1C1\0\0".
  const std::string bytes = atomText(node->classAtom) + '\0' + path + '\0' + atomText(node->itemAtom) + '\0' + '\0';
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, kWorkBufferSize);
  // The block has a fixed size, so names that together exceed 1024 bytes are refused before
  // anything is copied.
  if (block == 0 || bytes.size() > kWorkBufferSize) {
    if (block != 0) GlobalFree(block);
    return false;
  }
  std::memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
  const bool ok = CHECKOLESTATUS(OleSetData(node->object, doc->objectLinkFormat, block), doc, node, true) == OLE_OK;
  GlobalFree(block);
  if (ok) replaceAtom(&node->documentAtom, path);  // a refused link keeps showing its document
  return ok;
}

void changeLinks(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  ObjectNode* first = nullptr;
  // Returning false stops the walk at once, which leaves the first selected link; its document
  // supplies the old path and the file type.
  FORLISTEDLINKS(list, kSelected, [&](int, ObjectNode* node) {
    first = node;
    return false;
  });
  if (first == nullptr) return;
  const std::string oldPath = atomText(first->documentAtom);
  const ATOM oldDocument = first->documentAtom;
  const size_t dot = oldPath.find_last_of('.');
  const std::string extension = dot == std::string::npos ? "" : oldPath.substr(dot);
  const std::string bare = extension.empty() ? "" : extension.substr(1);
  // Two lookups: the extension leads to a class name, and the class name to its description.
  const std::string description = keyValue(keyValue(extension)) + " (" + extension + ")";
  // A description and its pattern, each ended by a null, then a closing null. For "C:\A.XLS" the
  // pattern is "*.XLS".
  const std::string filter = description + '\0' + "*." + bare + '\0' + '\0';
  char path[kFileNameSize] = {};
  lstrcpyn(path, oldPath.c_str(), kFileNameSize);
  if (!CHOOSEOLEFILE(dialog, library().instance, bare.c_str(), true, filter, path, "Change Link", true)) return;
  const std::string newPath = path;
  auto relink = [&](int line, ObjectNode* node) {
    if (!pointLinkTo(node, newPath)) return;
    // The new document gives the link a fresh start; an updateLink that fails afterwards marks it
    // unavailable again.
    if (node->updateOption == kUpdateUnavailable) node->updateOption = kUpdateAutomatic;
    rebuildLine(list, line, node);
    node->changed = true;
  };
  // The new document is set before the update, so that the update reads from the new file.
  FORLISTEDLINKS(list, kSelected, [&](int line, ObjectNode* node) {
    relink(line, node);
    updateLink(list, line, node);
    return true;
  });
  bool others = false;
  FORLISTEDLINKS(list, kNotSelected, [&](int, ObjectNode* node) {
    others = others || node->documentAtom == oldDocument;
    return true;
  });
  if (!others || !ask(dialog, additionalLinksText(1037, 1038, filePart(newPath)), "Change Link")) return;
  // The remaining links are first all redirected and then updated in a second walk. That second
  // walk goes by the new path, so it also updates unselected links that already pointed there.
  FORLISTEDLINKS(list, kNotSelected, [&](int line, ObjectNode* node) {
    if (atomText(node->documentAtom) == oldPath) relink(line, node);
    return true;
  });
  FORLISTEDLINKS(list, kNotSelected, [&](int line, ObjectNode* node) {
    if (atomText(node->documentAtom) == newPath) updateLink(list, line, node);
    return true;
  });
}

void deleteClone(ObjectNode* node) {
  if (node->clone == nullptr) return;
  LPOLEOBJECT clone = node->clone;
  // Cleared before the delete, so the node no longer names an object that is going away. The clone
  // is passed as the subject because the node's own object is not the one concerned.
  node->clone = nullptr;
  CHECKOLESTATUS(OleDelete(clone), g_links.doc, node, true, clone);
}

// Cancel: every changed node gets back the object it had when the dialog started.
void restoreAll() {
  ClientDoc* doc = g_links.doc;
  for (ObjectNode* node = doc->first; node != nullptr; node = node->next) {
    if (!node->changed) {
      deleteClone(node);
      continue;
    }
    // Without a clone, or when the current object cannot be deleted, the node keeps what it has.
    if (node->clone == nullptr || CHECKOLESTATUS(OleDelete(node->object), doc, node, true) != OLE_OK) continue;
    node->object = node->clone;
    node->clone = nullptr;
    // The clone was created under a "Clone #n" name and must take over the object's own name.
    OleRename(node->object, atomText(node->nameAtom).c_str());
    QUERYOBJECTINFO(node, doc);
    // A clone does not take over the connection to a running server, so a link that was open at
    // the start is connected again.
    if (node->wasOpen) CHECKOLESTATUS(OleReconnect(node->object), doc, node, true);
    node->changed = false;
    // Calls the callback directly, so that the swap is announced like a change made by the server.
    CLIENTCALLBACK(&node->client, OLE_CHANGED, node->object);
  }
}

bool initLinks(HWND dialog, ClientDoc* doc) {
  g_links = LinksSession{doc, {}};
  HWND list = GetDlgItem(dialog, kList);
  // The list and the column width must be set before the first LINKTEXT, which measures with both.
  doc->linksList = list;
  RECT client;
  GetClientRect(list, &client);
  // The 8 pixels keep neighbouring columns apart: a list 400 pixels wide gives columns of 92.
  doc->columnWidth = client.right / kColumns - 8;
  // Tab stops count in quarters of the dialog base width. With 400 pixels and a base width of 8
  // this gives 200 units and stops at 50, 100 and 150. The lower limit of 1 prevents a division by
  // zero.
  const int units = static_cast<int>(client.right) * 4 / std::max<int>(LOWORD(GetDialogBaseUnits()), 1);
  const int16_t stops[3] = {static_cast<int16_t>(units / 4), static_cast<int16_t>(units / 2),
                            static_cast<int16_t>(units * 3 / 4)};
  SendMessage(list, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
  for (ObjectNode* node = doc->first; node != nullptr; node = node->next) {
    ++g_cloneCounter;
    if (node->type != OT_LINK || node->object == nullptr) continue;
    std::string line;
    if (!LINKTEXT(node, doc, &line)) return false;
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (at < 0) return false;
    // The size before push_back is the index the node is about to get.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(g_links.nodes.size()));
    g_links.nodes.push_back(node);
    char name[32];
    wsprintf(name, "Clone #%d", g_cloneCounter);
    doc->pending = 0;
    CHECKOLESTATUS(OleClone(node->object, &node->client, doc->handle, name, &node->clone), doc, node, false);
    WAITFOROLE(true, doc, nullptr);
    // Recorded now, because restoreAll later has only the clone to work with.
    node->wasOpen = OleQueryOpen(node->object) == OLE_OK;
    node->changed = false;
  }
  SendMessage(list, LB_SETSEL, TRUE, 0);
  // Selecting a line by message sends no LBN_SELCHANGE, so the buttons are set here directly.
  setControls(dialog);
  return true;
}

}  // namespace

void LINKSPROMPT(HWND control, HINSTANCE instance, ClientDoc* doc) {
  if (doc->linksNotUpToDate == 0) return;
  if (MessageBox(control, text(1033).c_str(), text(1046).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  int failed = 0;
  for (ObjectNode* node = doc->first; node != nullptr; node = node->next) {
    if (node->type != OT_LINK || node->object == nullptr) continue;
    if (CHECKOLESTATUS(OleUpdate(node->object), doc, node, true) != OLE_OK) {
      // A failed link does not stop the loop; the rest are still tried, and one notice covers all
      // failures.
      node->updateOption = kUpdateUnavailable;
      ++failed;
    }
  }
  WAITFOROLE(true, doc, nullptr);
  if (failed == 0) return;
  // The notice ends with 0 for its Links button and 1 for OK, so only 0 opens the Links dialog;
  // -1, a failed creation, does not.
  if (DialogBox(instance, MAKEINTRESOURCE(kUnavailableTemplate), doc->owner,
                reinterpret_cast<DLGPROC>(LINKSUNAVAILABLEPROC)) == 0)
    runLinksDialog(doc->owner, doc);
}

// Answers 1 for OK, 0 for Cancel and -1 when the list could not be filled.
int runLinksDialog(HWND owner, ClientDoc* doc) {
  return DialogBoxParam(library().instance, MAKEINTRESOURCE(kLinksTemplate), owner,
                        reinterpret_cast<DLGPROC>(LINKSPROC), reinterpret_cast<LPARAM>(doc));
}

}  // namespace pltole

using namespace pltole;

PLT_API BOOL LINKSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (!initLinks(dialog, reinterpret_cast<ClientDoc*>(lParam))) EndDialog(dialog, -1);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kList:
          if (HIWORD(lParam) == LBN_SELCHANGE) setControls(dialog);
          return TRUE;
        case kAutomatic:
        case kManual:
          // Only a checked button sets an option. Otherwise the links stay as they are, and
          // setControls puts the check marks back to match them.
          if (IsDlgButtonChecked(dialog, static_cast<int>(wParam)) != 0)
            setOption(dialog, wParam == kAutomatic ? kUpdateAutomatic : kUpdateManual);
          setControls(dialog);
          return TRUE;
        case kUpdateNow:
          updateNow(dialog);
          setControls(dialog);
          return TRUE;
        case kCancelLink:
          cancelLinks(dialog);
          setControls(dialog);
          return TRUE;
        case kChangeLink:
          changeLinks(dialog);
          setControls(dialog);
          return TRUE;
        case IDOK:
          // The changed objects are already the live ones, so accepting them only means dropping
          // the clones.
          for (ObjectNode* node = g_links.doc->first; node != nullptr; node = node->next) deleteClone(node);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          restoreAll();
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

PLT_API BOOL LINKSUNAVAILABLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, kIcon, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) EndDialog(dialog, 1);
      else if (wParam == kLinksButton) EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
