// Message resources, message boxes and the hourglass.
#include <gtest/gtest.h>

#include <cstring>

#include "base/messages.h"
#include "kernel.h"
#include "user.h"
#include "user/dialog.h"

namespace {

constexpr int IDRETRY_ANSWER = 4;

class Messages : public testing::Test {
 protected:
  // True when an answer queued for `caption` was not used by any box.
  static bool answerStillWaiting(LPCSTR caption) {
    int id = 0;
    return PltTestTakeAnswer(caption, &id) != 0;
  }

  char text[256] = "";
  char caption[kMessageCaptionSize] = "";
  WORD type = 0;
  WORD flags = 0;
};

TEST_F(Messages, FoundByNumberInTheirResource) {
  ASSERT_EQ(MSGLOAD(0, 45, text, caption, &type, &flags), text);  // resource msg0002
  EXPECT_STREQ(text, "Message forty-five");
  EXPECT_STREQ(caption, "Forty-five");
  EXPECT_EQ(type, MB_YESNO);
  EXPECT_EQ(flags, 0);
  ASSERT_EQ(MSGLOAD(0, 46, text, caption, &type, &flags), text);
  EXPECT_STREQ(text, "");  // length word 60: no text, still a caption
  EXPECT_STREQ(caption, "Only a caption");
  ASSERT_EQ(MSGLOAD(0, 7, text, caption, &type, &flags), text);  // resource msg0000
  EXPECT_EQ(flags, kMessageBeepFlag);
}

TEST_F(Messages, MissingEntriesAndResources) {
  PltTestAnswerMessageBox("LoadMsg", IDOK);
  EXPECT_EQ(MSGLOAD(0, 50, text, caption, &type, &flags), nullptr);  // not among msg0002's entries
  EXPECT_EQ(MSGLOAD(0, 60, text, caption, &type, &flags), nullptr);  // msg0003 is cut short
  EXPECT_TRUE(answerStillWaiting("LoadMsg"));                          // neither showed a box

  PltTestAnswerMessageBox("LoadMsg", IDOK);
  EXPECT_EQ(MSGLOAD(0, 100, text, caption, &type, &flags), nullptr);  // no resource msg0005
  EXPECT_FALSE(answerStillWaiting("LoadMsg"));
}

TEST_F(Messages, DisplayFormatsBeepsAndAnswers) {
  // The box itself may sound; the beep flag adds one of the library's own before it.
  int beeps = PltTestBeepCount();
  PltTestAnswerMessageBox("Short caption", IDOK);
  EXPECT_EQ(_MSGDISP(0, 3), IDOK);
  int boxBeeps = PltTestBeepCount() - beeps;
  beeps = PltTestBeepCount();
  PltTestAnswerMessageBox("Peltra Files", IDRETRY_ANSWER);
  EXPECT_EQ(_MSGDISP(0, 7, 'C', 95), IDRETRY_ANSWER);
  EXPECT_EQ(PltTestBeepCount() - beeps, boxBeeps + 1);
  PltTestAnswerMessageBox("LoadMsg", IDOK);
  EXPECT_EQ(_MSGDISP(0, 19), 0);
  PltTestAnswerMessageBox("Debug", IDOK);
  EXPECT_EQ(_DEBUG("value %d", 5), IDOK);
}

TEST_F(Messages, HourglassNestsAndStepsAsideForBoxes) {
  HCURSOR wait = LoadCursor(0, IDC_WAIT);
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_EQ(HOURGLASSCOUNT(), 0);
  HOURGLASSON();
  HOURGLASSON();
  EXPECT_EQ(HOURGLASSCOUNT(), 2);
  EXPECT_EQ(GetCursor(), wait);
  PltTestAnswerMessageBox("Note", IDOK);
  EXPECT_EQ(MSGBOX("text", "Note", MB_OK), IDOK);
  EXPECT_EQ(HOURGLASSCOUNT(), 2);
  EXPECT_EQ(GetCursor(), wait);
  HOURGLASSOFF();
  EXPECT_EQ(GetCursor(), wait);
  HOURGLASSOFF();
  EXPECT_EQ(HOURGLASSCOUNT(), 0);
  EXPECT_EQ(GetCursor(), arrow);
  PltTestAnswerMessageBox("Error", IDOK);  // the system's default caption
  HOURGLASSOFF();
  EXPECT_FALSE(answerStillWaiting("Error"));
  EXPECT_EQ(HOURGLASSCOUNT(), 0);
}

}  // namespace
