/*
 * Resolves a fontconfig face name to a font file and accepts nothing but that exact face.
 * FindFaceFile parses the name, lets fontconfig apply its substitutions to a copy and pick its
 * best match, then keeps the match only when one of its family values equals the request ignoring
 * case, and its style values too if the name gave a style. On refusal the error names the nearest
 * face fontconfig offered and, through the RequiredFaces table, a package to install. Every
 * FcPattern is held in a unique_ptr whose deleter calls FcPatternDestroy.
 */
#include "tools/common/FaceLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace Quilo::Tools {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// True when one of the pattern's values for key equals wanted, ignoring case. Faces list
// several names (a condensed face is both "DejaVu Sans" and "DejaVu Sans Condensed").
bool HasValue(const FcPattern* pattern, const char* key, const char* wanted) {
    // Walks the value indices 0, 1, 2 and so on until fontconfig stops reporting FcResultMatch, so
    // every name under the key is tried; a key with no values gives false.
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, key, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), wanted) == 0) return true;
    return false;
}

std::string Describe(const FcPattern* pattern) {
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch) return "nothing";
    std::string text = reinterpret_cast<const char*>(family);
    if (FcPatternGetString(pattern, FC_STYLE, 0, &style) == FcResultMatch)
        text += std::string(" ") + reinterpret_cast<const char*>(style);
    return text;
}

// Compares the name exactly as passed, so a differently cased spelling gets no package hint even
// though the lookup itself ignores case.
const char* PackageFor(const std::string& name) {
    for (const RequiredFace& face : RequiredFaces())
        if (name == face.name) return face.package;
    return nullptr;
}

} // namespace

const std::vector<RequiredFace>& RequiredFaces() {
    static const std::vector<RequiredFace> faces = {
        {kSansBook, "fonts-dejavu-core"},           {kSansBold, "fonts-dejavu-core"},
        {kSerifBold, "fonts-dejavu-core"},          {kSansBoldOblique, "fonts-dejavu-extra"},
        {kSansCondensedBold, "fonts-dejavu-extra"},
    };
    return faces;
}

std::string FindFaceFile(const std::string& name, std::string& error) {
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    FcChar8* family = nullptr;
    if (!wanted || FcPatternGetString(wanted.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        error = "'" + name + "' is not a face name like 'DejaVu Sans:style=Bold'";
        return {};
    }
    FcChar8* style = nullptr;
    const bool styleGiven = FcPatternGetString(wanted.get(), FC_STYLE, 0, &style) == FcResultMatch;

    // Substitution edits a copy, so wanted, which family and style point into, stays as parsed.
    Pattern query(FcPatternDuplicate(wanted.get()));
    FcConfigSubstitute(nullptr, query.get(), FcMatchPattern);
    FcDefaultSubstitute(query.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, query.get(), &result));

    FcChar8* file = nullptr;
    // Asking for "DejaVu Sans:style=Bold" where only DejaVu Serif is installed gets a Serif match,
    // which fails the family test and falls through to the error below.
    if (match && HasValue(match.get(), FC_FAMILY, reinterpret_cast<const char*>(family)) &&
        (!styleGiven || HasValue(match.get(), FC_STYLE, reinterpret_cast<const char*>(style))) &&
        FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
        return reinterpret_cast<const char*>(file);

    error = "the face '" + name + "' is not installed (the nearest is " +
            (match ? Describe(match.get()) : std::string("nothing")) + ")";
    if (const char* package = PackageFor(name))
        error += std::string(": install the Debian package ") + package;
    return {};
}

} // namespace Quilo::Tools
