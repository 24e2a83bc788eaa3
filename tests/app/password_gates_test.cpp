// The password store and the About box's gates: hashes only on disk, right, wrong and unset
// passwords, the mode and the monitor around the password box.
#include "app/about_gates.h"
#include "app/input_box_purpose.h"
#include "app/parameter_dialogs.h"
#include "app/password_store.h"
#include "machine/machine_state.h"
#include "platform/posix/file_io.h"
#include "platform/testing/recording_prompter.h"
#include "tests/config/temp_data_root.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantor {
namespace {

// Few rounds keep the tests quick; a stored hash carries its own count.
constexpr int kTestRounds = 1000;

// Declaration order matters: passwords is initialised from root.Root(), so root has to be
// constructed first, and the reverse order of destruction keeps the data root in place for as long
// as the store exists.
struct Store {
    TempDataRoot root;
    PasswordStore passwords{PasswordsPath(root.Root()), kTestRounds};
    // Returns void because ASSERT_TRUE may only be used in a void function. A failed assert leaves
    // this helper alone, so the calling test is marked failed but still runs on.
    void Set(PasswordKind kind, const std::string& password)
    {
        std::string why;
        ASSERT_TRUE(passwords.Set(kind, password, why)) << why;
    }
};

// Matches is probed with near misses of what was set, then the file itself is searched for the two
// texts. Advanced is left unset on purpose, so that its rows show what an unset kind answers.
TEST(PasswordStore, MatchesExactBytesOnlyAndKeepsNoPasswordInTheFile)
{
    Store s;
    s.Set(PasswordKind::Lock, "123456789");
    s.Set(PasswordKind::Service, "Ab 1");
    struct Case {
        PasswordKind kind;
        const char* typed;
        bool matches;
    };
    // The misses differ from the set text by one thing each: a last digit missing, a space added
    // at the end, a lower-case letter, an inner space dropped. The Advanced rows show that an
    // unset kind accepts neither empty text nor the password of another kind.
    const Case cases[] = {
        {PasswordKind::Lock, "123456789", true},   {PasswordKind::Lock, "12345678", false},
        {PasswordKind::Lock, "123456789 ", false}, {PasswordKind::Lock, "", false},
        {PasswordKind::Service, "Ab 1", true},     {PasswordKind::Service, "ab 1", false},
        {PasswordKind::Service, "Ab1", false},     {PasswordKind::Advanced, "", false},
        {PasswordKind::Advanced, "123456789", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.passwords.Matches(c.kind, c.typed), c.matches) << PasswordKindName(c.kind) << " '" << c.typed << "'";

    // Reads the raw bytes rather than asking the store, since the claim is about what lies on
    // disk. Both passwords are in the file by now, so one read covers both searches.
    const auto text = ReadWholeFile(PasswordsPath(s.root.Root()));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("123456789"), std::string::npos);
    EXPECT_EQ(text->find("Ab 1"), std::string::npos);
    // The word struct is needed here, because a function named stat hides the type of the same
    // name.
    struct stat info{};
    ASSERT_EQ(::stat(PasswordsPath(s.root.Root()).c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps the nine permission bits only. 0600 lets
    // the owner read and write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PasswordStore, SettingOneKindKeepsTheOthersAndANewSaltEachTime)
{
    Store s;
    s.Set(PasswordKind::Advanced, "987654321");
    // Only Advanced has been set at this point, so a difference between the two snapshots can come
    // from that one entry alone.
    const auto first = ReadWholeFile(PasswordsPath(s.root.Root()));
    s.Set(PasswordKind::Advanced, "987654321");
    const auto second = ReadWholeFile(PasswordsPath(s.root.Root()));
    EXPECT_NE(first, second) << "the same password hashes differently with a new salt";
    s.Set(PasswordKind::Lock, "111111111");
    // Advanced was stored before Lock, so this fails if Set writes only the kind it was given and
    // drops the rest of the file.
    EXPECT_TRUE(s.passwords.Matches(PasswordKind::Advanced, "987654321"));
    EXPECT_TRUE(s.passwords.Matches(PasswordKind::Lock, "111111111"));
    EXPECT_FALSE(s.passwords.IsSet(PasswordKind::Service));
}

TEST(PasswordStore, DamagedEntriesMatchNothing)
{
    Store s;
    const std::string path = PasswordsPath(s.root.Root());
    // One fault a row: nothing after the equals sign, another scheme name, a round count that is
    // no number, a salt that is not hex, and last the bare password. The last row would match if
    // the store ever compared the typed text with the stored text directly.
    for (const char* content : {"lock=", "lock=plain:1:00:00", "lock=pbkdf2-sha256:x:0011:0011",
                                "lock=pbkdf2-sha256:1000:zz:00", "lock=123456789"}) {
        // The file is replaced beneath a store that already exists, so each pass depends on
        // Matches working from the current content and not from what an earlier pass left.
        ASSERT_TRUE(WriteFileAtomically(path, content));
        EXPECT_FALSE(s.passwords.Matches(PasswordKind::Lock, "123456789")) << content;
        EXPECT_FALSE(s.passwords.Matches(PasswordKind::Lock, "")) << content;
    }
    // Kind names are looked up with their case: "service" finds a kind, while "Service" yields an
    // empty result.
    EXPECT_EQ(PasswordKindNamed("service"), PasswordKind::Service);
    EXPECT_FALSE(PasswordKindNamed("Service"));
}

// Answers the password box and records what the machine looked like while it was open.
struct PasswordBox {
    // Holding no value stands for a cancelled box, which is different from an empty text that was
    // confirmed.
    std::optional<std::string> answer;
    // This list and the two after it grow by one entry each time the box opens, so their length
    // also tells how often a gate asked.
    std::vector<std::string> titles;
    std::vector<std::int32_t> modes;
    std::vector<bool> monitorOn;
    // Not owned, and dereferenced without a check by the callback, so it has to be set before a
    // gate gets the result of Ask.
    MachineState* state = nullptr;
    AskPassword Ask()
    {
        // Captures this, so the box must stay where it is while the callback is in use. Mode and
        // monitor are read here because the gate puts both back before it returns, when a test
        // could no longer see them. The answer is read at the call, so a test may change it
        // between two gates.
        return [this](const std::string& title) {
            titles.push_back(title);
            modes.push_back(state->Mode.load());
            monitorOn.push_back(state->MonitorOn.load());
            return answer;
        };
    }
};

// The gate returns true in every row, even for a wrong or cancelled password: the result says that
// the box was shown, while the outcome is passed back through lock.
TEST(ParameterLockGate, OnlyTheLockOrServicePasswordUnlocks)
{
    struct Case {
        const char* name;
        std::optional<std::string> typed;
        bool setPasswords;
        bool unlocked;
    };
    const Case cases[] = {
        {"lock password", "123456789", true, true},
        {"service password", "4321", true, true},
        {"advanced password", "555555555", true, false},
        {"wrong", "12345678", true, false},
        {"cancelled", std::nullopt, true, false},
        {"nothing set, empty text", "", false, false},
        {"nothing set, any text", "123456789", false, false},
    };
    for (const Case& c : cases) {
        // A new store for each row, so that the rows with nothing set do not find passwords from
        // the rows before.
        Store s;
        if (c.setPasswords) {
            s.Set(PasswordKind::Lock, "123456789");
            s.Set(PasswordKind::Advanced, "555555555");
            s.Set(PasswordKind::Service, "4321");
        }
        MachineState state;
        // Starts on, so that both the pause during the box and the return to on afterwards can be
        // told from a flag nobody touched.
        state.MonitorOn = true;
        PasswordBox box{c.typed, {}, {}, {}, &state};
        bool lock = true;
        EXPECT_TRUE(ParameterLockGate(state, lock, s.passwords, box.Ask())) << c.name;
        EXPECT_EQ(lock, !c.unlocked) << c.name;
        EXPECT_EQ(box.titles, std::vector<std::string>{"请输入参数修改密码"}) << c.name;
        // The braces make a list with the single element 100, not a hundred elements. Comparing
        // the whole list also proves that the box opened exactly once.
        EXPECT_EQ(box.modes, std::vector<std::int32_t>{100}) << c.name;
        EXPECT_EQ(box.monitorOn, std::vector<bool>{false}) << c.name << ": monitor paused while the box is open";
        EXPECT_EQ(state.Mode.load(), 0) << c.name;
        EXPECT_TRUE(state.MonitorOn.load()) << c.name;
    }
}

// One state and one box serve all five calls, so an earlier success that was remembered would show
// up as an extra opening. The count goes 0 after the wrong text, 0 after the cancel, 1 with the
// service password, 2 with the advanced one, and stays at 2.
TEST(AdvancedSettingsGate, OpensOnlyForTheTextTypedThisTime)
{
    Store s;
    s.Set(PasswordKind::Advanced, "555555555");
    s.Set(PasswordKind::Service, "4321");
    MachineState state;
    int opened = 0;
    // Runs inside the gate, the only moment at which the mode during the dialog can be observed.
    // It captures by reference, so opened and state must outlive each gate call.
    const auto open = [&] {
        EXPECT_EQ(state.Mode.load(), 98) << "the mode stays set while the dialog is open";
        ++opened;
    };
    PasswordBox box{"wrong", {}, {}, {}, &state};
    EXPECT_TRUE(AdvancedSettingsGate(state, s.passwords, box.Ask(), open));
    box.answer = std::nullopt;
    EXPECT_TRUE(AdvancedSettingsGate(state, s.passwords, box.Ask(), open));
    EXPECT_EQ(opened, 0) << "neither a wrong text nor a cancelled box opens the settings";
    box.answer = "4321";
    AdvancedSettingsGate(state, s.passwords, box.Ask(), open);
    box.answer = "555555555";
    AdvancedSettingsGate(state, s.passwords, box.Ask(), open);
    EXPECT_EQ(opened, 2);
    box.answer = "123456789";  // the lock password is no advanced password
    AdvancedSettingsGate(state, s.passwords, box.Ask(), open);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(box.titles.front(), "请输入密码");
    EXPECT_EQ(box.modes.front(), 98);
    // The return to 0 matters for the next call as well, as both gates refuse to start while the
    // mode is anything else.
    EXPECT_EQ(state.Mode.load(), 0);
    EXPECT_TRUE(state.MonitorOn.load());
}

TEST(AboutGates, DoNothingWhileTheModeIsNotZero)
{
    Store s;
    s.Set(PasswordKind::Lock, "123456789");
    s.Set(PasswordKind::Advanced, "555555555");
    for (const std::int32_t mode : {3, 1, 101}) {
        MachineState state;
        state.Mode = mode;
        // The answer is the correct lock password, so if the box did open the lock would be
        // released and the checks below would notice.
        PasswordBox box{"123456789", {}, {}, {}, &state};
        bool lock = true;
        EXPECT_FALSE(ParameterLockGate(state, lock, s.passwords, box.Ask())) << mode;
        // Reaching the dialog callback at all is the failure. FAIL returns from the function it
        // stands in, which works here because the lambda returns void.
        EXPECT_FALSE(AdvancedSettingsGate(state, s.passwords, box.Ask(), [] { FAIL(); })) << mode;
        EXPECT_TRUE(lock);
        EXPECT_TRUE(box.titles.empty()) << mode << ": no box";
        // A refusing gate must leave the mode of whoever is using it and not reset it to 0 as a
        // finished gate does.
        EXPECT_EQ(state.Mode.load(), mode);
    }
}

TEST(InputBoxPurpose, TitleMaskAndMonitorFollowTheMode)
{
    struct Case {
        std::int32_t mode;
        const char* title;
        bool masked;
    };
    // 98 and 100 are the modes the two password gates set. 99 lies between them and still gets the
    // plain title, so the masked modes cannot be tested for as a range.
    const Case cases[] = {
        {98, "请输入密码", true},
        {100, "请输入参数修改密码", true},
        {101, "请输入当前点的X坐标", false},
        {102, "请输入当前点的Y坐标", false},
        {103, "请输入已经钻孔孔数,将从下一个点开始钻孔", false},
        {0, "增量", false},
        {99, "增量", false},
    };
    for (const Case& c : cases) {
        const InputBoxPurpose purpose = InputPurposeOf(c.mode);
        EXPECT_EQ(purpose.Title, c.title) << c.mode;
        EXPECT_EQ(purpose.Masked, c.masked) << c.mode;
        // Compared with the masked column on purpose: in each row the monitor pauses exactly when
        // the text is hidden.
        EXPECT_EQ(purpose.PausesMonitor, c.masked) << c.mode;
    }
}

TEST(RestartQuestion, YesAsksTheWindowToClose)
{
    RecordingPrompter prompter;
    // Scripted answers are used up in order, so the first question gets Yes and the second gets
    // No.
    prompter.Script(MessageAnswer::Yes);
    prompter.Script(MessageAnswer::No);
    EXPECT_TRUE(AskRestart(prompter));
    EXPECT_FALSE(AskRestart(prompter));
    const auto messages = prompter.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "如果修改了参数,请重新打开程序,否则加工会出错!");
    EXPECT_EQ(messages[0].caption, "消息提示");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
}

} // namespace
} // namespace vantor
