#include "engine/platform/Digest.h"

#include <openssl/evp.h>

namespace tv::digest {

std::string md5Hex(const std::string& bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_md5(), nullptr) != 1) n = 0;
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned int i = 0; i < n; ++i) {
    s += hex[out[i] >> 4];
    s += hex[out[i] & 15];
  }
  // A digest that could not be made still has the width the server expects.
  if (s.size() < 32) s.insert(0, 32 - s.size(), '0');
  return s;
}

}  // namespace tv::digest
