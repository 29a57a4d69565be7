#include "graphics/DDImage.h"

namespace Quilo {

DDImage::DDImage(DDInterface* display) : display_(display) {}

void DDImage::BltFlipped(Image&, int, int, const Rect&, const Color&, DrawMode) {}

void DDImage::StretchBltFlipped(Image&, const Rect&, const Rect&, const Rect&, const Color&,
                                DrawMode, bool) {}

} // namespace Quilo
