// OpenSSL's libcrypto, opened on first use.
#include "app/crypto_library.h"

#include <dlfcn.h>

#include <optional>

namespace vantor {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CryptoFunctions> Open()
{
    // The library the build was linked against, by its soname; it stays open for the process.
    void* const library = ::dlopen(VANTOR_LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    CryptoFunctions f{};
    if (!Resolve(library, "PKCS5_PBKDF2_HMAC", f.Pbkdf2Hmac) || !Resolve(library, "EVP_sha256", f.Sha256) ||
        !Resolve(library, "RAND_bytes", f.RandomBytes) ||
        !Resolve(library, "CRYPTO_memcmp", f.ConstantTimeCompare))
        return std::nullopt;
    return f;
}

} // namespace

const CryptoFunctions* Crypto()
{
    static const std::optional<CryptoFunctions> functions = Open();
    return functions ? &*functions : nullptr;
}

} // namespace vantor
