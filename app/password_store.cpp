// Password hashes: PBKDF2-HMAC-SHA256 with a 16-byte random salt, compared in constant time.
#include "app/password_store.h"

#include "app/crypto_library.h"
#include "platform/c_numbers.h"
#include "platform/posix/file_io.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantor {

namespace {

// Turns a typed password into a hash and checks it against, or writes it to, a text file with one
// line per password kind. A check reads the file afresh, splits the entry into scheme, round
// count, salt and hash, and repeats the derivation with those values. Setting draws a new salt,
// rebuilds the whole text around the entries already there, and replaces the file last, so an
// earlier failure leaves its contents as they were.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr const char* kHeader = "# Vantor passwords: salted PBKDF2-HMAC-SHA256 hashes only. Set with"
                                " 'vantor-cli passwords set lock|advanced|service'.\n";

constexpr std::array<PasswordKind, 3> kKinds = {PasswordKind::Lock, PasswordKind::Advanced, PasswordKind::Service};

std::string Hex(const unsigned char* bytes, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        AppendFormat(out, "%02x", bytes[i]);
    return out;
}

// Takes lower-case digits only, the form Hex writes: "4f" gives 4 * 16 + 15 = 79. Empty text gives
// an empty vector and not a failure, so Matches tests for an empty salt itself.
std::optional<std::vector<unsigned char>> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char c : text.substr(i, 2)) {
            value *= 16;
            if (c >= '0' && c <= '9')
                value += c - '0';
            else if (c >= 'a' && c <= 'f')
                value += c - 'a' + 10;
            else
                return std::nullopt;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

// The output counts only when this returns true. Lengths are passed explicitly, so a zero byte
// inside the password does not end it.
bool Derive(std::string_view password, const std::vector<unsigned char>& salt, int rounds,
            std::array<unsigned char, kHashBytes>& out)
{
    const CryptoFunctions* crypto = Crypto();
    return crypto != nullptr &&
           crypto->Pbkdf2Hmac(password.data(), static_cast<int>(password.size()), salt.data(),
                              static_cast<int>(salt.size()), rounds, crypto->Sha256(), static_cast<int>(out.size()),
                              out.data()) == 1;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end to close the last part: "a::b" gives "a", "" and "b", and empty
    // text gives one empty part. The parts point into the text, which must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The file's lines, "kind=entry", by kind.
std::optional<std::string> FindEntry(const std::string& content, std::string_view name)
{
    for (std::string_view line : Split(content, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The strict size test keeps the '=' lookup in range, and that '=' keeps a longer name
        // with the same beginning from matching. The first matching line wins.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == '=')
            return std::string(line.substr(name.size() + 1));
    }
    return std::nullopt;
}

// A new file is created for its owner alone before anything is written to it.
bool EnsurePrivateFile(const std::string& path, std::string& why)
{
    // Without O_TRUNC, existing entries stay until the replacement succeeds. The mode given here
    // applies only to a new file, so fchmod narrows an older one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Format("%s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool privateMode = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!privateMode)
        why = Format("%s: %s", path.c_str(), std::strerror(errno));
    return privateMode;
}

} // namespace

std::optional<PasswordKind> PasswordKindNamed(std::string_view name)
{
    for (const PasswordKind kind : kKinds)
        if (PasswordKindName(kind) == name)
            return kind;
    return std::nullopt;
}

// The views cover string literals, whose closing zero lets Set pass data() to %s.
std::string_view PasswordKindName(PasswordKind kind)
{
    switch (kind) {
    case PasswordKind::Lock: return "lock";
    case PasswordKind::Advanced: return "advanced";
    case PasswordKind::Service: return "service";
    }
    return "";
}

std::string PasswordsPath(const std::string& dataRoot) { return dataRoot + "/Brackwell Shared/Vantor/Passwords.ini"; }

std::optional<std::string> PasswordStore::EntryOf(PasswordKind kind) const
{
    const std::optional<std::string> content = ReadWholeFile(path_);
    if (!content)
        return std::nullopt;
    return FindEntry(*content, PasswordKindName(kind));
}

bool PasswordStore::IsSet(PasswordKind kind) const { return EntryOf(kind).has_value(); }

bool PasswordStore::Matches(PasswordKind kind, std::string_view typed) const
{
    const std::optional<std::string> entry = EntryOf(kind);
    if (!entry)
        return false;
    const std::vector<std::string_view> parts = Split(*entry, ':');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    std::size_t used = 0;
    const long rounds = ParseLong(parts[1], &used);
    const std::optional<std::vector<unsigned char>> salt = FromHex(parts[2]);
    const std::optional<std::vector<unsigned char>> stored = FromHex(parts[3]);
    // The upper limit bounds the work a stored count can ask for and keeps the cast to int exact;
    // a count with trailing characters, such as "600000x", is refused. The hash size must be
    // tested before the comparison, which is told to read 32 bytes.
    if (used != parts[1].size() || rounds < 1 || rounds > 100000000 || !salt || salt->empty() || !stored ||
        stored->size() != kHashBytes)
        return false;
    std::array<unsigned char, kHashBytes> hash{};
    if (!Derive(typed, *salt, static_cast<int>(rounds), hash))
        return false;
    // Derive succeeded, so the library is open.
    const bool same = Crypto()->ConstantTimeCompare(hash.data(), stored->data(), kHashBytes) == 0;
    // A plain memset on a buffer about to go out of scope could be optimised away.
    explicit_bzero(hash.data(), hash.size());
    return same;
}

bool PasswordStore::Set(PasswordKind kind, std::string_view password, std::string& why)
{
    std::vector<unsigned char> salt(kSaltBytes);
    std::array<unsigned char, kHashBytes> hash{};
    const CryptoFunctions* crypto = Crypto();
    // The order matters: the salt must be filled before Derive uses it.
    if (crypto == nullptr || crypto->RandomBytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
        !Derive(password, salt, rounds_, hash)) {
        why = "the hash could not be computed";
        return false;
    }
    std::string content = kHeader;
    // EntryOf reads the old file again for each kept kind, so this loop must finish before the
    // file is replaced. A kind without an entry gets no line.
    for (const PasswordKind k : kKinds) {
        const std::string_view name = PasswordKindName(k);
        if (k == kind) {
            AppendFormat(content, "%s=%s:%d:%s:%s\n", name.data(), kScheme.data(), rounds_,
                         Hex(salt.data(), salt.size()).c_str(), Hex(hash.data(), hash.size()).c_str());
        } else if (const std::optional<std::string> kept = EntryOf(k)) {
            AppendFormat(content, "%s=%s\n", name.data(), kept->c_str());
        }
    }
    explicit_bzero(hash.data(), hash.size());
    if (!EnsurePrivateFile(path_, why))
        return false;
    if (const std::optional<FileWriteFailure> failure = ReplaceFile(path_, content)) {
        why = Format("%s: %s failed: %s", path_.c_str(), failure->step.c_str(), std::strerror(failure->error));
        return false;
    }
    return true;
}

} // namespace vantor
