// Installer: the pictures of the Windows installer and uninstaller, in the title screen's
// look (its night sky, the three planets, the Zubbos and the title lettering). Their sizes
// are the ones the installer's pages lay out for them; a picture of another size is
// stretched there:
//   Side    164 x 314, left of the welcome and finish pages;
//   Header  150 x  57, at the left of the band above every other page.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

inline constexpr int kInstallerSideWidth = 164;
inline constexpr int kInstallerSideHeight = 314;
inline constexpr int kInstallerHeaderWidth = 150;
inline constexpr int kInstallerHeaderHeight = 57;

Canvas MakeInstallerSide();
Canvas MakeInstallerHeader();

} // namespace assetgen
