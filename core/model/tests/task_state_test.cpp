// Per-task state: isolation between tasks, the task table, fresh states after unregistering, and
// the far-heap copy of names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/add_objects.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Creates tasks for a test and ends them afterwards, so every test starts from the first task.
class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first_ = GetCurrentTask();
    _SETEDITMODE(1);
  }
  void TearDown() override {
    PltSetCurrentTask(first_);
    for (HTASK task : created_) PltEndTask(task);
  }
  HTASK newTask() {
    HTASK task = PltCreateTask();
    EXPECT_NE(task, 0);
    created_.push_back(task);
    return task;
  }
  // Registers the current task with the library (any entry does).
  static void touch() { _GETTESTMODE(); }

  HTASK first_ = 0;
  std::vector<HTASK> created_;
};

TEST_F(TaskTest, TwoTasksKeepTheirOwnFormsSettingsAndFileNames) {
  HTASK other = newTask();
  _SETEDITMODE(0);
  _SETINFILE("FIRST.PLT");
  HGLOBAL firstForm = PLINITPLTSTRUCT();

  PltSetCurrentTask(other);
  EXPECT_EQ(_SETEDITMODE(1), 1);  // the other task's own value
  _SETINFILE("SECOND.PLT");
  HGLOBAL secondForm = PLINITPLTSTRUCT();
  HGLOBAL rec = secondForm;
  {
    plt::TaskScope scope;
    ASSERT_GT(ADDNAMEDOBJECT(&rec, plt::kKindButton, "OK", POINT{0, 0}, POINT{10, 10}, 0, nullptr), 0);
    plt::task().fieldSeparator = ';';  // state the library keeps per task
  }

  PltSetCurrentTask(first_);
  {
    plt::TaskScope scope;
    EXPECT_EQ(plt::task().run.editMode, 0);
    EXPECT_STREQ(plt::task().host.inFile, "FIRST.PLT");
    // The first task's far heap does not know the other task's name block.
    plt::FormView form(rec);
    EXPECT_EQ(FARPTR(form.object(0).name()), nullptr);
    EXPECT_EQ(plt::task().fieldSeparator, 0);
  }
  PLRELEASEPLTSTRUCT(firstForm);

  PltSetCurrentTask(other);
  {
    plt::TaskScope scope;
    EXPECT_EQ(plt::task().run.editMode, 1);
    EXPECT_STREQ(plt::task().host.inFile, "SECOND.PLT");
    plt::FormView form(rec);
    EXPECT_STREQ(FARTEXT(form.object(0).name()), "OK");
  }
  PLRELEASEPLTSTRUCT(rec);
}

TEST_F(TaskTest, EleventhTaskGrowsTheTableAndEarlierTasksKeepTheirStates) {
  touch();
  std::vector<HTASK> tasks;
  while (plt::taskTableCount() < 11) {
    HTASK task = newTask();
    tasks.push_back(task);
    PltSetCurrentTask(task);
    _SETVERSION(static_cast<WORD>(100 + tasks.size()));
  }
  EXPECT_EQ(plt::taskTableCapacity(), 20);
  for (size_t i = 0; i < tasks.size(); ++i) {
    PltSetCurrentTask(tasks[i]);
    plt::TaskScope scope;
    EXPECT_EQ(plt::task().host.windowsVersion, 100 + i + 1);
  }
}

TEST_F(TaskTest, UnregisteringGivesTheLoadTimeValuesOnTheNextCall) {
  HTASK task = newTask();
  PltSetCurrentTask(task);
  EXPECT_EQ(_GETMULTIINSTANCE(), 1);
  _SETEDITMODE(0);
  _SETAPPNAME("Changed");
  UNREGISTERTASK();
  plt::TaskScope scope;
  EXPECT_EQ(plt::task().run.editMode, 1);
  EXPECT_STREQ(plt::task().host.appName, "");
  EXPECT_EQ(plt::task().run.runMode, 1);
}

TEST_F(TaskTest, UnregisteringTheFirstOfThreeMovesTheThirdIntoItsSlot) {
  WORD before = (touch(), plt::taskTableCount());
  HTASK a = newTask(), b = newTask(), c = newTask();
  for (HTASK t : {a, b, c}) {
    PltSetCurrentTask(t);
    _SETVERSION(static_cast<WORD>(t));
  }
  PltSetCurrentTask(a);
  UNREGISTERTASK();
  EXPECT_EQ(plt::taskTableCount(), before + 2);
  EXPECT_EQ(plt::taskTableEntry(before), c);
  EXPECT_EQ(plt::taskTableEntry(before + 1), b);
  for (HTASK t : {b, c}) {
    PltSetCurrentTask(t);
    plt::TaskScope scope;
    EXPECT_EQ(plt::task().host.windowsVersion, t);
  }
  PltSetCurrentTask(a);
  UNREGISTERTASK();  // a caller without a state changes nothing
  EXPECT_EQ(plt::taskTableCount(), before + 2);
}

TEST_F(TaskTest, AnEndedTaskTakesItsStateAndFarHeapWithIt) {
  HTASK task = newTask();
  PltSetCurrentTask(task);
  touch();
  WORD registered = plt::taskTableCount();
  _OPTILSTRCPY(0, "a name that must not leak");
  PltSetCurrentTask(first_);
  PltEndTask(task);
  created_.clear();
  EXPECT_EQ(plt::taskTableCount(), registered - 1);
  EXPECT_EQ(GlobalLiveBlocks(task, nullptr, 0), 0u);
}

TEST_F(TaskTest, OptilstrcpyAllocatesOrResizesTheOldBlock) {
  plt::TaskScope scope;
  size_t before = plt::task().farHeap.liveBlocks();
  DWORD fresh = _OPTILSTRCPY(0, "abc");
  ASSERT_NE(fresh, 0u);
  EXPECT_STREQ(FARTEXT(fresh), "abc");
  DWORD small = FARALLOC(5);
  std::string forty(40, 'x');
  DWORD grown = _OPTILSTRCPY(small, forty.c_str());
  EXPECT_EQ(grown, small);
  EXPECT_EQ(plt::task().farHeap.blockSize(grown), 41);
  EXPECT_EQ(FARTEXT(grown), forty);
  // A text that lies inside the block it replaces is copied before the block moves.
  DWORD same = _OPTILSTRCPY(grown, FARTEXT(grown) + 30);
  EXPECT_STREQ(FARTEXT(same), "xxxxxxxxxx");
  EXPECT_EQ(plt::task().farHeap.liveBlocks(), before + 2);
  FARFREE(fresh);
  FARFREE(same);
  FARFREE(same);  // freed once only
  EXPECT_EQ(FARPTR(fresh), nullptr);
  EXPECT_EQ(plt::task().farHeap.liveBlocks(), before);
}

}  // namespace
