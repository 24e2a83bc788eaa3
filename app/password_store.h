// The installation's three passwords, kept only as salted, slow hashes in Passwords.ini beside
// the parameter file. Nothing here ever holds a password longer than one call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

enum class PasswordKind { Lock, Advanced, Service };

// "lock", "advanced" or "service", as the command line names them.
std::optional<PasswordKind> PasswordKindNamed(std::string_view name);
std::string_view PasswordKindName(PasswordKind kind);

std::string PasswordsPath(const std::string& dataRoot);

// PBKDF2-HMAC-SHA256 rounds for a newly set password. A stored hash carries its own count.
inline constexpr int kPasswordRounds = 600000;

class PasswordStore {
public:
    explicit PasswordStore(std::string path, int rounds = kPasswordRounds) : path_(std::move(path)), rounds_(rounds) {}

    // True when the typed bytes (nothing trimmed, case kept) hash to the stored hash of `kind`.
    // A kind never set, an unreadable file or a damaged entry matches nothing.
    bool Matches(PasswordKind kind, std::string_view typed) const;
    bool IsSet(PasswordKind kind) const;

    // Stores the hash of `password` for `kind` with a new random salt; the other kinds are kept.
    // The file is replaced atomically and readable by its owner only. On failure, `why` says
    // what went wrong and the file is unchanged.
    bool Set(PasswordKind kind, std::string_view password, std::string& why);

private:
    std::optional<std::string> EntryOf(PasswordKind kind) const;

    std::string path_;
    int rounds_;
};

} // namespace vantor
