// Shared test support of the form model: a form window holding a FormRecord, with the calling
// task's state selected as an entry of the library would select it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/add_objects.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::testing {

// An ObjectDescription block with the given signature, size word, name, kind, rectangle and flags.
inline std::vector<uint8_t> description(const char* signature, WORD size, const char* name, WORD kind, RECT r, WORD flags) {
  std::vector<uint8_t> d(96, 0);
  std::memcpy(d.data(), signature, std::strlen(signature));
  putU16(d.data(), description::kVersion, 1);
  putU16(d.data(), description::kBlockSize, size);
  std::strncpy(reinterpret_cast<char*>(d.data() + description::kName), name, 70);
  putU16(d.data(), description::kKind, kind);
  putI16(d.data(), description::kLeft, r.left);
  putI16(d.data(), description::kTop, r.top);
  putI16(d.data(), description::kWidth, static_cast<int16_t>(r.right - r.left));
  putI16(d.data(), description::kHeight, static_cast<int16_t>(r.bottom - r.top));
  putU16(d.data(), description::kFlags, flags);
  return d;
}


inline HWND makeFormWindow(HGLOBAL record) {
  static ATOM registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "PltModelTestForm";
    return RegisterClass(&wc);
  }();
  (void)registered;
  HWND window = CreateWindow("PltModelTestForm", "", WS_OVERLAPPED, 0, 0, 640, 480, 0, 0, 0, nullptr);
  SetWindowWord(window, kFormWindowWordRecord, record);
  SetWindowWord(window, kFormWindowWordCurrent, static_cast<WORD>(-1));
  return window;
}

// A form window with an empty form; the task's state stays selected for the whole test.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = makeFormWindow(PLINITPLTSTRUCT());
    ASSERT_NE(window_, 0);
    ASSERT_NE(record(), 0);
  }
  void TearDown() override {
    PLRELEASEPLTSTRUCT(record());
    DestroyWindow(window_);
  }

  HGLOBAL record() const { return formOfWindow(window_); }

  // Adds a named object at the rectangle; returns its id (the record goes back into the window).
  int32_t add(WORD kind, const char* name, RECT r = RECT{10, 10, 50, 30}) {
    HGLOBAL rec = record();
    int32_t id = ADDNAMEDOBJECT(&rec, kind, name, POINT{r.left, r.top}, POINT{r.right, r.bottom}, 0, nullptr);
    SetWindowWord(window_, kFormWindowWordRecord, rec);
    return id;
  }
  int index(WORD id) const { return OBJECTINDEXFROMID(record(), id); }
  RECT rectOf(WORD id) const {
    FormView form(record());
    return form.object(index(id)).rect();
  }
  void setRect(WORD id, RECT r) const {
    FormView form(record());
    form.object(index(id)).setRect(r);
  }
  WORD count() const {
    FormView form(record());
    return form.count();
  }
  std::string nameAt(int i) const {
    FormView form(record());
    return FARTEXT(form.object(i).name());
  }

  TaskScope scope_;
  HWND window_ = 0;
};

}  // namespace plt::testing

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
