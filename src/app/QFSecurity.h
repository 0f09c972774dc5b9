// The storage cipher (AES-256-CBC, PKCS#7, key from PBKDF2-HMAC-SHA1 over the password), Base64 and MD5.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/BuildSettings.h"

namespace Quillfen::Security {

class QFSecurity {
public:
    // Fixed at build time: a build reads only files written with the same values.
    static constexpr int _iterations = 2;
    static constexpr int _keySize = 256;
    static constexpr std::string_view _salt = BuildSettings::STORAGE_SALT;
    static constexpr std::string_view _vector = BuildSettings::STORAGE_VECTOR;

    // Base64 text of the cipher text of value's bytes.
    static std::string Encrypt(std::string_view value, std::string_view password);
    // The deciphered text; empty text when deciphering fails (logged). Malformed Base64 throws StorageError.
    static std::string Decrypt(std::string_view value, std::string_view password);
    // As Decrypt, but the plain bytes as they come out of the cipher, not yet decoded as UTF-8.
    static std::string DecryptToBytes(std::string_view value, std::string_view password);
    // As Decrypt, but a deciphering failure throws StorageError instead of giving empty text.
    static std::string DecryptStrict(std::string_view value, std::string_view password);

    static std::string Base64Encode(std::string_view decodedString);
    // Malformed Base64 throws StorageError; the result is decoded leniently as UTF-8.
    static std::string Base64Decode(std::string_view encodedString);
    // 32 lowercase hexadecimal digits.
    static std::string EncodeMd5(std::string_view decodedString);

    // Byte-level forms shared by the other storage classes (bytes carried in a std::string).
    // Standard alphabet with "=" padding; decoding skips ASCII white space and throws on anything else.
    static std::string ToBase64(std::string_view bytes);
    static std::string FromBase64(std::string_view text);
    static std::string Md5Hex(std::string_view bytes);

private:
    static std::string FromBase64Careful(std::string_view text);
};

}  // namespace Quillfen::Security
