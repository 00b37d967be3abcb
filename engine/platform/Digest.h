#pragma once
// Message digests of byte strings (OpenSSL's libcrypto).
#include <string>

namespace tv::digest {

// MD5 (RFC 1321) of the bytes, as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::string& bytes);

}  // namespace tv::digest
