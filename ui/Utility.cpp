/*
 * Hands the text unchanged to the engine's MD5 digest and returns its hexadecimal form.
 */
#include "ui/Utility.h"

#include "engine/platform/Digest.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Utility) {}

std::string Utility::Md5Sum(const std::string& strToEncrypt) const { return tv::digest::md5Hex(strToEncrypt); }
