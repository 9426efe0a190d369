// The answers of headless message boxes: queued by the command line, fitted
// to the box's buttons.
#include <gtest/gtest.h>

#include "device/message_boxes/message_box_answers.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

TEST(MessageBoxAnswers, QueuedAnswersFitTheButtons) {
    struct Case {
        DWORD flags;
        const char* queued;
        int answer;
    } cases[] = {{MB_OK, "", IDOK},
                 {MB_OK, "cancel", IDOK},
                 {MB_YESNO, "no", IDNO},
                 {MB_YESNO, "", IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, "", IDNO},
                 {MB_OKCANCEL, "cancel", IDCANCEL},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, "", IDCANCEL},
                 {MB_YESNOCANCEL, "ok", IDYES}};
    for (const Case& c : cases) EXPECT_EQ(AnswerFor(c.flags, c.queued), c.answer) << c.flags << c.queued;

    TestDevice device;
    ASSERT_EQ(device.Cli({"answer", "cancel", "ok"}), 0);
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "cancel");
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "ok");
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "");
}
