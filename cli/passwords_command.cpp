// vantor-cli passwords set lock|advanced|service [--stdin]: stores the hash of a password of the
// installation. On a terminal the password is asked twice without echo; with --stdin one line is
// read. The password itself is never printed, logged or written anywhere.
#include "app/password_store.h"
#include "cli/commands.h"
#include "platform/data_root.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace vantor::cli {

namespace {

constexpr const char* kUsage = "usage: vantor-cli passwords set lock|advanced|service [--stdin]\n";

// One line from standard input without its line break; nothing at end of input.
std::optional<std::string> ReadLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return line;
}

// The terminal's echo is off while the line is typed and restored whatever happens.
std::optional<std::string> ReadHidden(const char* prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::optional<std::string> line = ReadLine();
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    return line;
}

void Forget(std::optional<std::string>& secret)
{
    if (secret)
        explicit_bzero(secret->data(), secret->size());
    secret.reset();
}

std::optional<std::string> AskTwice()
{
    std::optional<std::string> first = ReadHidden("New password: ");
    std::optional<std::string> second = ReadHidden("Repeat it: ");
    if (!first || !second || *first != *second) {
        std::fputs("vantor-cli: the two entries differ; nothing was changed\n", stderr);
        Forget(first);
        Forget(second);
        return std::nullopt;
    }
    Forget(second);
    return first;
}

} // namespace

int RunPasswords(Args args)
{
    if (args.size() < 2 || args.size() > 3 || std::string_view(args[0]) != "set" ||
        (args.size() == 3 && std::string_view(args[2]) != "--stdin")) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const std::optional<PasswordKind> kind = PasswordKindNamed(args[1]);
    if (!kind) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const bool fromStdin = args.size() == 3;
    if (!fromStdin && !::isatty(STDIN_FILENO)) {
        std::fputs("vantor-cli: no terminal to ask on; pass --stdin to read the password from standard input\n",
                   stderr);
        return kExitUsage;
    }
    std::optional<std::string> password = fromStdin ? ReadLine() : AskTwice();
    if (!password) {
        if (fromStdin)
            std::fputs("vantor-cli: no password on standard input; nothing was changed\n", stderr);
        return kExitRejected;
    }
    const std::string path = PasswordsPath(ResolveDataRoot());
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string why;
    const bool stored = PasswordStore(path).Set(*kind, *password, why);
    Forget(password);
    if (!stored) {
        std::fprintf(stderr, "vantor-cli: the password was not stored: %s\n", why.c_str());
        return kExitRejected;
    }
    std::printf("%s password set in %s\n", std::string(PasswordKindName(*kind)).c_str(), path.c_str());
    return kExitOk;
}

} // namespace vantor::cli
