/*
 * Asks fontconfig for the scalable font file that best matches a family, weight and slant,
 * returning its path or an empty string. A static mutex lets only one thread at a time build and
 * match patterns against the default configuration.
 */
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace Quilo {

std::string FindFontFile(const std::string& faceName, bool bold, bool italics) {
    static std::mutex fontconfigLock;
    const std::lock_guard hold(fontconfigLock);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italics ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution fill in the pattern before matching, as FcFontMatch
    // expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return {};
    std::string path;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
    return path;
}

} // namespace Quilo
