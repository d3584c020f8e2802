// The tool box's tools: building them from definitions, their place on the grid, groups and
// modes, the pressed state of exclusive groups, changes of the list, and their painting.
#include <algorithm>
#include <cstring>

#include "lists/button_window.h"
#include "lists/tool_box_internal.h"
#include "pltdll/super_button.h"

namespace pltdll::toolbox {

namespace {

// Keeps the tool list, a global array that grows and shrinks with the tools, and derives places,
// modes and pressed states from it. A tool's place depends on the one before it, so changes to the
// list lay out again from the affected position on, and that can resize the window in its free
// direction. A nonzero group value starts a group that runs to the next such tool, and toolMode
// and setPressed find its bounds by walking the neighbours. Tools guards are closed before the
// array is reallocated or freed.
RECT clientOf(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client;
}

// Grows or shrinks the window so that its client area gets the size given.
void resizeClient(HWND hwnd, int width, int height) {
  RECT client = clientOf(hwnd), window;
  GetWindowRect(hwnd, &window);
  // The outer size changes by the same amount as the client, which leaves the frame alone: a
  // window of 110 with a client of 100 becomes 140 for a client of 130.
  SetWindowPos(hwnd, 0, 0, 0, window.right - window.left + width - client.right,
               window.bottom - window.top + height - client.bottom, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

// Leaves out the one-pixel outline, which neighbours share and which does not change with the
// pressed state.
RECT shrunk(RECT r) {
  InflateRect(&r, -1, -1);
  return r;
}

// Places tool `index` of the size given after the tool before it.
void layOut(HWND hwnd, const ToolBoxRecord& r, const Tools& tools, int index, int width, int height) {
  ToolEntry& t = tools[index];
  RECT client = clientOf(hwnd);
  // A gap counts only before a tool that starts a group, and not before the very first tool.
  int gap = index > 0 && t.group != 0 ? t.gap : 0;
  int left = r.border, top = r.border;
  if (index > 0) {
    const RECT& p = tools[index - 1].rect;
    // With free columns the tools run down and wrap into a new column; otherwise they run right
    // and wrap into a new row. The -1 lays the shared edges over each other. In a client 78 wide
    // with border 4 and tools of 24, the right edges fall at 28, 51 and 74, and a fourth would
    // reach 97, so it starts the next row.
    if (r.columns == -1) {
      if (p.bottom - 1 + gap + height > client.bottom - r.border) left = p.right - 1 + gap;
      else left = p.left, top = p.bottom - 1 + gap;
    } else {
      if (p.right - 1 + gap + width > client.right - r.border) top = p.bottom - 1 + gap;
      else left = p.right - 1 + gap, top = p.top;
    }
  }
  t.rect = RECT{SHORT(left), SHORT(top), SHORT(left + width), SHORT(top + height)};
  // Only the free direction grows. The next call reads the client size afresh and so sees the
  // change.
  if (r.columns == -1 && t.rect.right + r.border > client.right) resizeClient(hwnd, t.rect.right + r.border, client.bottom);
  else if (r.columns != -1 && r.rows == -1 && t.rect.bottom + r.border > client.bottom)
    resizeClient(hwnd, client.right, t.rect.bottom + r.border);
}

// Places every tool from `first` on again, each keeping its size.
void layOutFrom(HWND hwnd, const ToolBoxRecord& r, int first) {
  Tools tools(r);
  // Ascending order matters, because layOut reads the rectangle just set for the tool before.
  for (int i = first; tools && i < r.count; ++i)
    layOut(hwnd, r, tools, i, tools[i].rect.right - tools[i].rect.left, tools[i].rect.bottom - tools[i].rect.top);
}

// The window shrinks to its tools in its free direction.
void shrinkToTools(HWND hwnd, const ToolBoxRecord& r) {
  if (r.count == 0) return;
  Tools tools(r);
  if (!tools) return;
  const RECT& last = tools[r.count - 1].rect;
  RECT client = clientOf(hwnd);
  if (r.columns == -1) {
    if (last.right + r.border < client.right) resizeClient(hwnd, last.right + r.border, client.bottom);
  } else if (r.rows == -1 && last.bottom + r.border < client.bottom) {
    resizeClient(hwnd, client.right, last.bottom + r.border);
  }
}

void releaseTool(ToolEntry& t) {
  for (ButtonImage* slot : {&t.up, &t.down, &t.disabled}) SUPERBTNFREEIMAGES(slot);
  if (t.text != 0) GlobalFree(t.text);
  // Clearing the entry drops the freed handles, so a second release cannot free them again, and
  // leaves the zero-filled slot that build expects.
  t = ToolEntry{};
}

// A tool over several cells also covers the edges they share: three cells of 24 give 72 - 3 + 1 =
// 70. A span of 0 means one cell.
int spanned(int cell, WORD span) { return span > 0 ? cell * span - span + 1 : cell; }

// Builds the (zero-filled) entry at `index` from the definition; false when its text cannot be kept.
bool build(HWND hwnd, const ToolBoxRecord& r, int index, const ToolDef& def) {
  HINSTANCE instance = HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
  HGLOBAL text = 0;
  // The text is copied first, as it is the one step that makes build fail, and at this point the
  // entry is still untouched.
  if (def.text != nullptr && (text = pltdll::globalTextCopy(def.text)) == 0) return false;
  Tools tools(r);
  ToolEntry& t = tools[index];
  // The group is still 0 here, so the tool joins the group before it, without a gap, until
  // setGroup says otherwise.
  layOut(hwnd, r, tools, index, spanned(r.toolWidth, def.horizontalSpan), spanned(r.toolHeight, def.verticalSpan));
  t.style = def.style;
  t.id = def.id;
  t.text = text;
  SUPERBTNLOADIMAGE(0, instance, &t.up, def.up.flags, def.up.name);
  SUPERBTNLOADIMAGE(0, instance, &t.down, def.down.flags, def.down.name);
  SUPERBTNLOADIMAGE(0, instance, &t.disabled, def.disabled.flags, def.disabled.name);
  return true;
}

}  // namespace

int toolById(const ToolBoxRecord& r, WPARAM id) {
  Tools tools(r);
  for (int i = 0; tools && i < r.count; ++i)
    if (tools[i].id == WORD(id)) return i;
  return -1;
}

int toolAt(const ToolBoxRecord& r, int x, int y) {
  Tools tools(r);
  POINT p = {SHORT(x), SHORT(y)};
  // Neighbours overlap by a pixel, so a point on their common edge lies in both and the earlier
  // tool wins.
  for (int i = 0; tools && i < r.count; ++i)
    if (PtInRect(&tools[i].rect, p)) return i;
  return -1;
}

LONG toolMode(const ToolBoxRecord& r, int index) {
  Tools tools(r);
  // Walks back to the tool that starts the group, whose group value is either the mode itself or
  // the mark for the box's mode. An index past the end is limited to the last tool, and an empty
  // list falls through to the box's mode.
  for (int i = std::min<int>(index, r.count - 1); tools && i >= 0; --i) {
    if (tools[i].group == 0) continue;
    return tools[i].group == kBoxModeGroup ? r.mode : LONG(tools[i].group);
  }
  return r.mode;
}

void setPressed(HWND hwnd, ToolBoxRecord& r, int index, uint16_t pressed) {
  LONG mode = toolMode(r, index);
  Tools tools(r);
  if (!tools || tools[index].pressed == pressed) return;
  if (mode & kToolExclusive) {
    int other = -1;
    // A tool that starts a group has no members before it. Going back, the starter is tested
    // before the loop stops, as it belongs to the group; going forward, the next starter does not.
    // With starters at 0 and 3, pressing tool 1 looks at 0 and then 2.
    if (tools[index].group == 0)
      for (int i = index - 1; i >= 0 && other < 0; --i) {
        if (tools[i].pressed) other = i;
        if (tools[i].group != 0) break;
      }
    for (int i = index + 1; i < r.count && other < 0 && tools[i].group == 0; ++i)
      if (tools[i].pressed) other = i;
    if (other >= 0) {
      tools[other].pressed = 0;
      RECT area = shrunk(tools[other].rect);
      InvalidateRect(hwnd, &area, FALSE);
    }
  }
  tools[index].pressed = pressed;
  RECT area = shrunk(tools[index].rect);
  InvalidateRect(hwnd, &area, FALSE);
}

LRESULT addTool(HWND hwnd, ToolBoxRecord& r, int position, const ToolDef* def) {
  if (def == nullptr) return 0;
  position = std::clamp(position, 0, int(r.count));
  DWORD size = DWORD(r.count + 1) * sizeof(ToolEntry);
  HGLOBAL grown = r.tools == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)
                               : GlobalReAlloc(r.tools, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  // A failed reallocation leaves the old block valid, and r.tools still points to it.
  if (grown == 0) return 0;
  r.tools = grown;
  {
    Tools tools(r);
    memmove(&tools[position + 1], &tools[position], size_t(r.count - position) * sizeof(ToolEntry));
    // After the move this slot still holds handles that now belong to the entry behind it, so it
    // is cleared before build fills it.
    tools[position] = ToolEntry{};
  }
  ++r.count;
  bool built = build(hwnd, r, position, *def);
  if (!built) {  // the entry goes again: the list stays as it was
    Tools tools(r);
    memmove(&tools[position], &tools[position + 1], size_t(r.count - position - 1) * sizeof(ToolEntry));
    --r.count;
  }
  layOutFrom(hwnd, r, position + 1);
  InvalidateRect(hwnd, nullptr, TRUE);
  r.listChanged = 1;
  return built;
}

LRESULT replaceTool(HWND hwnd, ToolBoxRecord& r, int index, const ToolDef* def) {
  if (def == nullptr || index < 0) return 0;
  {
    Tools tools(r);
    releaseTool(tools[index]);
  }
  bool built = build(hwnd, r, index, *def);
  layOutFrom(hwnd, r, index + 1);
  InvalidateRect(hwnd, nullptr, TRUE);
  return built;
}

LRESULT deleteTool(HWND hwnd, ToolBoxRecord& r, int index) {
  if (index < 0) return 0;
  {
    Tools tools(r);
    releaseTool(tools[index]);
    // Closes the hole. The stale copy left in the last slot falls outside the list once the count
    // drops.
    memmove(&tools[index], &tools[index + 1], size_t(r.count - index - 1) * sizeof(ToolEntry));
  }
  --r.count;
  layOutFrom(hwnd, r, index);
  shrinkToTools(hwnd, r);
  if (r.count == 0) {
    // With the handle at 0, the next addTool allocates a new list instead of reallocating.
    GlobalFree(r.tools);
    r.tools = 0;
  } else {
    HGLOBAL shrunkList = GlobalReAlloc(r.tools, DWORD(r.count) * sizeof(ToolEntry), GMEM_MOVEABLE);
    // If shrinking fails, the larger block simply stays in use.
    if (shrunkList != 0) r.tools = shrunkList;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  r.listChanged = 1;
  return 1;
}

LRESULT setGroup(HWND hwnd, ToolBoxRecord& r, int index, LPARAM group) {
  if (index < 0) return 0;
  {
    Tools tools(r);
    // The low word is the gap and the high word the mode, with 0 standing for the box's mode. The
    // stored group is never 0, so the tool starts a group in either case.
    tools[index].gap = LOWORD(group);
    tools[index].group = HIWORD(group) != 0 ? DWORD(HIWORD(group)) : kBoxModeGroup;
  }
  layOutFrom(hwnd, r, index);
  shrinkToTools(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

void releaseTools(ToolBoxRecord& r) {
  {
    Tools tools(r);
    for (int i = 0; tools && i < r.count; ++i) releaseTool(tools[i]);
  }
  // The guard above has closed, so the list is unlocked when it is freed.
  if (r.tools != 0) GlobalFree(r.tools);
  r.tools = 0;
  r.count = 0;
}

void paintTools(HWND hwnd, ToolBoxRecord& r, HDC dc, const RECT& update) {
  for (int i = 0; i < r.count; ++i) {
    LONG mode = toolMode(r, i);
    Tools tools(r);
    ToolEntry& t = tools[i];
    RECT meet;
    if (!IntersectRect(&meet, &t.rect, &update)) continue;
    // A temporary button record lets the button painter draw a tool that has no window of its own.
    SuperBtnRecord b{};
    b.caption = t.text;
    b.font = r.font;
    b.style = t.style;
    b.bevel = r.bevel;
    b.pressed = SHORT(t.pressed);
    // Fitting applies if either the group's mode or the tool's own style asks for it.
    b.fit = SHORT(((mode | t.style) & kToolFit) != 0);
    b.up = t.up;
    b.down = t.down;
    b.disabled = t.disabled;
    const ToolBoxColors& c = r.colours;
    b.colours = t.pressed ? SuperBtnColors{c.downFace, c.outline, c.downShadow, c.downHighlight, c.downText}
                          : SuperBtnColors{c.upFace, c.outline, c.upShadow, c.upHighlight, c.upText};
    SUPERBTNPAINT(hwnd, &b, dc, &t.rect, !t.disabledFlag, 0, 1, 0, nullptr);
    // When fitting, painting may put other images into the temporary record. They are copied back
    // so that the list owns the current ones and releases them later.
    if (b.fit) {
      t.up = b.up;
      t.down = b.down;
      t.disabled = b.disabled;
    }
  }
}

}  // namespace pltdll::toolbox
