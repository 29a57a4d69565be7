// FaceLookup: finds the typeface files the data tools render from by their fontconfig
// names ("DejaVu Sans:style=Bold") instead of by file paths, which differ between
// distributions and packages.
//
// The generated data must come out the same on every machine, so a lookup only succeeds
// for the very face asked for: fontconfig's nearest substitute is refused, and the error
// names the Debian package that brings the face when it is one we know.
#pragma once

#include <string>
#include <vector>

namespace Quilo::Tools {

// The faces the data build renders from, by their fontconfig names ("Family:style=Style").
inline constexpr char kSansBook[] = "DejaVu Sans:style=Book";
inline constexpr char kSansBold[] = "DejaVu Sans:style=Bold";
inline constexpr char kSansBoldOblique[] = "DejaVu Sans:style=Bold Oblique";
inline constexpr char kSerifBold[] = "DejaVu Serif:style=Bold";
inline constexpr char kSansCondensedBold[] = "DejaVu Sans Condensed:style=Condensed Bold";

// A face the data build renders from, and the Debian package that installs it.
struct RequiredFace {
    const char* name; // fontconfig name: "Family:style=Style"
    const char* package;
};

// Every face the asset generator and the font maker use.
const std::vector<RequiredFace>& RequiredFaces();

// Resolves a fontconfig name to the file of exactly that family and style. On failure
// returns an empty string and sets error to a sentence naming the face and, when known,
// the package to install.
std::string FindFaceFile(const std::string& name, std::string& error);

} // namespace Quilo::Tools
