// The tool box's record and tool entries, shared by its window and tool files.
#pragma once

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/tool_box.h"
#include "user.h"

namespace pltdll::toolbox {

struct ToolEntry {
  RECT rect;
  ButtonImage up, down, disabled;
  HGLOBAL text;
  uint16_t pressed, disabledFlag;
  LONG style;
  uint16_t id;
  DWORD group;  // 0 continues the group; 0xFFFFFFFF starts one in the box's mode; else its mode
  uint16_t gap;
};

constexpr DWORD kBoxModeGroup = 0xFFFFFFFF;

struct ToolBoxRecord {
  HWND owner;
  HFONT font;
  LONG mode;
  SHORT toolWidth, toolHeight, columns, rows, border, bevel;
  WORD count;
  SHORT tracked;
  WORD tracking, listChanged;
  HGLOBAL tools;
  ToolBoxColors colours;
};

// The tool list, locked for the guard's life; never held across a message to another window.
struct Tools : platform::LockedBlock<ToolEntry> {
  explicit Tools(const ToolBoxRecord& r) : platform::LockedBlock<ToolEntry>(r.tools) {}
};

// The index of the first tool with the id, or -1.
int toolById(const ToolBoxRecord& r, WPARAM id);
// The first tool whose rectangle holds the point, or -1.
int toolAt(const ToolBoxRecord& r, int x, int y);
LONG toolMode(const ToolBoxRecord& r, int index);
void setPressed(HWND hwnd, ToolBoxRecord& r, int index, uint16_t pressed);
// Tool list changes; 1 when done.
LRESULT addTool(HWND hwnd, ToolBoxRecord& r, int position, const ToolDef* def);
LRESULT replaceTool(HWND hwnd, ToolBoxRecord& r, int index, const ToolDef* def);
LRESULT deleteTool(HWND hwnd, ToolBoxRecord& r, int index);
LRESULT setGroup(HWND hwnd, ToolBoxRecord& r, int index, LPARAM group);
// Releases every tool's pictures and text and the list.
void releaseTools(ToolBoxRecord& r);
void paintTools(HWND hwnd, ToolBoxRecord& r, HDC dc, const RECT& update);

}  // namespace pltdll::toolbox
