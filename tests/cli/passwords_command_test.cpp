// vantor-cli passwords set: the hash lands in the data root's password file, the password
// nowhere, and a bad call changes nothing.
#include "app/password_store.h"
#include "platform/posix/file_io.h"
#include "tests/config/temp_data_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace vantor {
namespace {

// Both streams land in one string, so a search for leaked text covers error messages too.
struct CliRun {
    int exitCode = -1;
    std::string output;
};

// Runs the command with `input` on its standard input, the data root in the environment.
CliRun RunWithInput(const TempDataRoot& root, const std::string& arguments, const std::string& input)
{
    // The input and output files share the temporary data root with the password file, so they go
    // away with it.
    const std::string in = root.Root() + "/stdin.txt";
    const std::string out = root.Root() + "/out.txt";
    EXPECT_TRUE(WriteFileAtomically(in, input));
    // The assignment in front of the command sets the variable for that child alone. Standard
    // input is a file, so the command finds no terminal to ask on.
    const std::string command = "VANTOR_DATA_ROOT='" + root.Root() + "' " + VANTOR_CLI_PATH + " " + arguments +
                                " <'" + in + "' >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadWholeFile(out).value_or("");
    // This file holds the password in clear text and must not outlive the run.
    std::remove(in.c_str());
    return run;
}

// The password contains a blank, which shows that the whole line is taken and not just its first
// word.
TEST(PasswordsCommand, StoresOnlyTheHashOfTheLineReadFromStdin)
{
    TempDataRoot root;
    const CliRun run = RunWithInput(root, "passwords set advanced --stdin", "Secret 42\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Secret 42"), std::string::npos) << run.output;
    // Opened after the command has exited, so the checks below go through the file it wrote and
    // not through shared memory.
    const PasswordStore store(PasswordsPath(root.Root()));
    EXPECT_TRUE(store.Matches(PasswordKind::Advanced, "Secret 42")) << "the line break is not part of it";
    EXPECT_FALSE(store.Matches(PasswordKind::Advanced, "Secret 42\n"));
    // Setting one kind must leave the other unset.
    EXPECT_FALSE(store.IsSet(PasswordKind::Lock));
    const auto file = ReadWholeFile(PasswordsPath(root.Root()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("Secret"), std::string::npos);
}

TEST(PasswordsCommand, BadCallsChangeNothing)
{
    struct Case {
        const char* arguments;
        const char* input;
        int exitCode;
    };
    // Wrong words or a missing option give 2; a well-formed call whose input is empty gives 1.
    const Case cases[] = {
        {"passwords set admin --stdin", "x\n", 2},
        {"passwords get lock --stdin", "x\n", 2},
        {"passwords set lock --stdin extra", "x\n", 2},
        {"passwords set lock", "x\n", 2},  // no terminal and no --stdin
        {"passwords set lock --stdin", "", 1},
    };
    for (const Case& c : cases) {
        // A fresh root for each case: a password file found afterwards can only come from this
        // call.
        TempDataRoot root;
        const CliRun run = RunWithInput(root, c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(ReadWholeFile(PasswordsPath(root.Root()))) << c.arguments;
    }
}

} // namespace
} // namespace vantor
