// OpenSSL's libcrypto, opened the first time a password is hashed or checked rather than at every
// start-up: mapping and relocating it cost each start of the program more than checking a small
// part program, and most runs never touch a password.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace vantor {

struct CryptoFunctions {
    decltype(&PKCS5_PBKDF2_HMAC) Pbkdf2Hmac;
    decltype(&EVP_sha256) Sha256;
    decltype(&RAND_bytes) RandomBytes;
    decltype(&CRYPTO_memcmp) ConstantTimeCompare;
};

// The library's functions, or nullptr when it or one of them cannot be found: a password then
// never matches and cannot be set.
const CryptoFunctions* Crypto();

} // namespace vantor
