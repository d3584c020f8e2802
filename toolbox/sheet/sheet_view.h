// What the spreadsheet engine asks of the window that shows a sheet: repaints, layout, scroll
// bars, notifications, the editor and the screen's metrics. The engine runs without a window
// through NullView; the sheet window class gives its own view.
#pragma once

#include "wintypes.h"

namespace sheet {

// Font measures the engine needs (as GetTextMetrics gives them for a window DC).
struct FontMetrics {
  int height = 16;
  int internalLeading = 3;
  int ascent = 13;
};

class SheetView {
 public:
  virtual ~SheetView() = default;
  // Repaints; coordinates are internal indexes, -1 names a whole row or column.
  virtual void invalidateCell(int col, int row) { (void)col, (void)row; }
  virtual void invalidateCol(int col) { (void)col; }
  virtual void invalidateRow(int row) { (void)row; }
  virtual void invalidateBlock(int col1, int row1, int col2, int row2) { (void)col1, (void)row1, (void)col2, (void)row2; }
  virtual void invalidateAll() {}
  virtual void layout() {}
  virtual void updateScrollBars(bool horizontal, bool vertical) { (void)horizontal, (void)vertical; }
  // A message sent through the sheet's notification chain (owner, then callback).
  virtual LRESULT notify(UINT message, WPARAM wParam, LPARAM lParam) { (void)message, (void)wParam, (void)lParam; return 0; }
  virtual WORD controlId() { return 0; }
  virtual bool windowVisible() { return false; }
  virtual bool hasFocus() { return false; }
  // Ends an in-cell edit; store false drops what was typed.
  virtual void leaveEdit(bool store) { (void)store; }
  // The text of the open editor (only asked while the sheet's editing flag is set).
  virtual bool editorText(char* buffer, int size) { (void)buffer, (void)size; return false; }
  virtual void editorReload() {}
  // The active cell changed by a call: the window shows it.
  virtual void activeCellMoved() {}
  // SHEETGOTOCELL for SSSETACTIVECELL (internal indexes): the window checks locks and limits
  // and may refuse (0) or move it (1); -1 without a window: the caller makes the cell active.
  virtual int gotoCell(int col, int row) { (void)col, (void)row; return -1; }
  // Around the store of a cell's text or font: before the change (the old overflow goes) and
  // after the value was replaced (the new text's overflow is marked).
  virtual void cellChanged(int col, int row) { (void)col, (void)row; }
  virtual void cellStored(int col, int row) { (void)col, (void)row; }
  // A warning the sheet shows (a task-modal box captioned "Warning" by default).
  virtual void warning(const char* text);
  virtual FontMetrics fontMetrics(HFONT font);
  virtual int logPixelsX() { return 96; }
  virtual int logPixelsY() { return 96; }
  virtual int charWidth() { return 8; }
  virtual int clientWidth() { return 640; }
  virtual int clientHeight() { return 480; }
  // Pixel width and height of a cell's display text in its font (measuring mode of the painter).
  virtual void measureText(const char* text, HFONT font, int* width, int* height);
};

// The view of a sheet without a window: nothing is painted; text is measured at a fixed pitch.
class NullView : public SheetView {};

}  // namespace sheet
