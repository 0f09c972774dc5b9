/*
 * Turns text into Base64-wrapped AES cipher text and back, and supplies Base64 and MD5 helpers.
 * Encrypting derives a key from the password, runs the cipher and encodes the result; decrypting
 * undoes these steps in reverse order. Both directions go through Transform, so key, vector and
 * padding match. OpenSSL failures are raised as StorageError, and only DecryptToBytes, and Decrypt
 * through it, turn a failed deciphering into empty text.
 */
#include "app/QFSecurity.h"

#include <array>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include "app/StorageError.h"
#include "app/Utf8Text.h"

namespace Quillfen::Security {
namespace {

constexpr std::size_t kKeyBytes = QFSecurity::_keySize / 8;

// The text of OpenSSL's latest error, emptying its queue so the next call starts clean.
std::string OpenSslError(const char* step) {
    std::string text = step;
    const unsigned long code = ERR_get_error();
    // Code 0 means OpenSSL queued nothing; the message is then just the step's name.
    if (code != 0) {
        std::array<char, 256> buffer{};
        ERR_error_string_n(code, buffer.data(), buffer.size());
        text += ": ";
        text += buffer.data();
    }
    ERR_clear_error();
    return text;
}

// Lets unique_ptr free the context on each way out of Transform, the throws included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The key depends only on the password and the build's constants, so saving and loading arrive at
// the same 32 bytes without storing the key. Changing the salt, iteration count or digest makes
// existing files undecipherable.
std::array<unsigned char, kKeyBytes> DeriveKey(std::string_view password) {
    std::array<unsigned char, kKeyBytes> key{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(QFSecurity::_salt.data()),
                          static_cast<int>(QFSecurity::_salt.size()), QFSecurity::_iterations, EVP_sha1(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        throw StorageError(OpenSslError("key derivation failed"));
    }
    return key;
}

// The generic pair: any block cipher in CBC mode that takes our 32-byte key and 16-byte vector.
std::string Transform(const EVP_CIPHER* cipher, std::string_view input, std::string_view password,
                      bool encrypt) {
    const auto key = DeriveKey(password);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw StorageError(OpenSslError("cipher context"));
    const auto* iv = reinterpret_cast<const unsigned char*>(QFSecurity::_vector.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv, encrypt ? 1 : 0) != 1) {
        throw StorageError(OpenSslError("cipher init"));
    }
    // Padding adds 1 to 16 bytes on encryption, so one extra block is enough: 5 bytes become 16,
    // and 16 become 32. Decryption yields no more than its input.
    std::string out(input.size() + static_cast<std::size_t>(EVP_CIPHER_block_size(cipher)), '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        throw StorageError(OpenSslError("cipher update"));
    }
    int tail = 0;
    // Encrypting, this writes the padded last block; decrypting, it checks and strips the padding.
    // Cipher text that is empty or not a multiple of 16 bytes fails here, as a wrong password does
    // in nearly all cases.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) {
        throw StorageError(OpenSslError(encrypt ? "cipher final" : "bad decrypt"));
    }
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// Built at compile time: 'A' gives 0 and '/' gives 63, while bytes outside the alphabet, '='
// included, stay -1. Both decoders rely on that negative sign, so the entries must be signed.
constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table) entry = -1;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
    return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string QFSecurity::ToBase64(std::string_view bytes) {
    // Three bytes, or a remainder, become four characters: 5 bytes give 8. The extra 1 is for the
    // NUL that EVP_EncodeBlock appends, which the resize to n drops.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Our own decoder: OpenSSL's block decoder counts the padding as data and is lax about where "="
// may stand, and a damaged save must be told apart from a good one.
std::string QFSecurity::FromBase64(std::string_view text) {
    // Fast path for the form we write: no white space, whole groups, padding only at the end.
    if (text.size() % 4 == 0 && !text.empty()) {
        // Reading at size - 2 is in bounds, as the text here has at least 4 characters. For "TWE="
        // padding is 1, groups 1 and full 0, so out gets 2 bytes and only the block after the loop
        // decodes.
        const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
        const std::size_t groups = text.size() / 4;
        const std::size_t full = padding > 0 ? groups - 1 : groups;
        std::string out(groups * 3 - padding, '\0');
        const auto* in = reinterpret_cast<const unsigned char*>(text.data());
        char* dst = out.data();
        int bad = 0;
        for (std::size_t g = 0; g < full; ++g, in += 4, dst += 3) {
            const int a = kDecodeTable[in[0]];
            const int b = kDecodeTable[in[1]];
            const int c = kDecodeTable[in[2]];
            const int d = kDecodeTable[in[3]];
            // -1 has its sign bit set and OR keeps it, so one bad character anywhere leaves bad
            // negative. A single test after the loop is then enough, and out is dropped if it
            // fails.
            bad |= a | b | c | d;
            const auto quad = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                              static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
            dst[0] = static_cast<char>(quad >> 16);
            dst[1] = static_cast<char>(quad >> 8);
            dst[2] = static_cast<char>(quad);
        }
        // The padded group is decoded apart because '=' maps to -1 and would mark the text bad.
        // "TWE=" gives 19, 22 and 4, so quad is 0x4D6100 and the bytes are "Ma".
        if (padding > 0) {
            const int a = kDecodeTable[in[0]];
            const int b = kDecodeTable[in[1]];
            const int c = padding == 1 ? kDecodeTable[in[2]] : 0;
            bad |= a | b | c;
            const auto quad = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                              static_cast<std::uint32_t>(c) << 6;
            dst[0] = static_cast<char>(quad >> 16);
            if (padding == 1) dst[1] = static_cast<char>(quad >> 8);
        }
        if (bad >= 0) return out;
        // White space or a fault: the careful pass below skips the one and names the other.
    }
    return FromBase64Careful(text);
}

// Takes one character at a time, gathering four 6-bit values in quad. Empty or all-blank text
// gives empty bytes.
std::string QFSecurity::FromBase64Careful(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t quad = 0;
    int filled = 0;
    int padding = 0;
    for (const char c : text) {
        if (IsBase64Space(c)) continue;
        if (c == '=') {
            // A group needs two real characters to make one byte, so "=" in first or second place
            // is refused. This also rejects "=" after a finished padded group, where filled is 0
            // again.
            if (filled < 2) throw StorageError("malformed Base64: misplaced padding");
            ++padding;
            // Padding counts as six zero bits, so the shifts below are the same for a padded and a
            // full group.
            quad <<= 6;
            ++filled;
        } else {
            const signed char value = kDecodeTable[static_cast<unsigned char>(c)];
            if (value < 0) throw StorageError("malformed Base64: invalid character");
            if (padding > 0) throw StorageError("malformed Base64: data after padding");
            quad = (quad << 6) | static_cast<std::uint32_t>(value);
            ++filled;
        }
        if (filled == 4) {
            out.push_back(static_cast<char>(quad >> 16));
            if (padding < 2) out.push_back(static_cast<char>(quad >> 8));
            if (padding < 1) out.push_back(static_cast<char>(quad));
            quad = 0;
            filled = 0;
            if (padding > 0) padding = 3;  // nothing may follow a padded group
        }
    }
    // Leftover characters mean an incomplete group: "TWE" ends with filled at 3.
    if (filled != 0) throw StorageError("malformed Base64: length is not a multiple of 4");
    return out;
}

std::string QFSecurity::Md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        throw StorageError(OpenSslError("MD5"));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // High half first, two digits per byte, so the 16-byte digest gives 32 characters and 0x0A
    // becomes "0a".
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    if (out.size() < 32) out.insert(0, 32 - out.size(), '0');
    return out;
}

std::string QFSecurity::Encrypt(std::string_view value, std::string_view password) {
    return ToBase64(Transform(EVP_aes_256_cbc(), value, password, true));
}

// A Base64 fault and a failed deciphering both leave as StorageError, so the caller can tell
// failure from an empty text.
std::string QFSecurity::DecryptStrict(std::string_view value, std::string_view password) {
    const std::string cipherText = FromBase64(value);
    return Utf8Text::Decode(Transform(EVP_aes_256_cbc(), cipherText, password, false));
}

std::string QFSecurity::DecryptToBytes(std::string_view value, std::string_view password) {
    // Malformed Base64 reaches the caller; only the deciphering itself is caught.
    const std::string cipherText = FromBase64(value);
    try {
        return Transform(EVP_aes_256_cbc(), cipherText, password, false);
    } catch (const StorageError& e) {
        spdlog::error("Exception -> {}", e.what());
        // An encrypted empty text gives the same result, so a caller that must tell the two apart
        // needs DecryptStrict.
        return {};
    }
}

std::string QFSecurity::Decrypt(std::string_view value, std::string_view password) {
    return Utf8Text::Decode(DecryptToBytes(value, password));
}

std::string QFSecurity::Base64Encode(std::string_view decodedString) { return ToBase64(decodedString); }

// The UTF-8 step suits text only; arbitrary bytes need FromBase64.
std::string QFSecurity::Base64Decode(std::string_view encodedString) {
    return Utf8Text::Decode(FromBase64(encodedString));
}

std::string QFSecurity::EncodeMd5(std::string_view decodedString) { return Md5Hex(decodedString); }

}  // namespace Quillfen::Security
