/*
 * Checks that scripted answers are used up before defaultAnswer takes over, and that questions and
 * plain messages are recorded together in call order.
 */
#include "platform/testing/recording_prompter.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(RecordingPrompter, AnswersFromScriptThenFromDefault)
{
    RecordingPrompter prompter;
    prompter.defaultAnswer = MessageAnswer::No;
    prompter.Script(MessageAnswer::Yes);

    EXPECT_TRUE(prompter.AskYesNo("first?"));
    EXPECT_FALSE(prompter.AskYesNo("second?", "消息提示"));
    prompter.Show("done", "系统警告", MessageIcon::Error);

    auto messages = prompter.Messages();
    ASSERT_EQ(messages.size(), 3u);
    // No caption was passed here, so the default one is recorded.
    EXPECT_EQ(messages[0].caption, "Vantor2010");
    EXPECT_EQ(messages[1].caption, "消息提示");
    EXPECT_EQ(messages[2].icon, MessageIcon::Error);
    EXPECT_EQ(messages[2].buttons, MessageButtons::Ok);
}

} // namespace
} // namespace vantor
