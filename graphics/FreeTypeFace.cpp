/*
 * Wraps a FreeType library instance and a face read from a memory-mapped font file, sized once in
 * Open, converting its 26.6 fixed-point metrics to whole pixels. RenderChar loads an outline
 * glyph, optionally synthesises slant and weight, optionally strokes its outer border, rasterises
 * it and copies the bitmap into the Glyph's top-down coverage rows. Advance and Kerning query the
 * same face without rasterising. RenderChar and Advance both load into the face's single glyph
 * slot, which is why one thread at a time may use a face.
 */
#include "graphics/FreeTypeFace.h"

#include "platform/MappedFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Quilo {

namespace {

// Sizes beyond this are not text.
constexpr int kMaxPixelHeight = 2048;

// Rounds a 26.6 value to the nearest pixel: 96 (1.5 px) gives (96 + 32) >> 6 = 2.
constexpr int RoundPixels(FT_Pos value26_6) {
    return int((value26_6 + 32) >> 6);
}
// Rounds up: 65 (just over 1 px) gives (65 + 63) >> 6 = 2.
constexpr int CeilPixels(FT_Pos value26_6) {
    return int((value26_6 + 63) >> 6);
}

} // namespace

struct FreeTypeFace::Handles {
    // The font file, mapped: only a regular file is opened, so a FIFO cannot hang us.
    std::unique_ptr<MappedFile> file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is freed before the library it belongs to; file, declared first, is destroyed after
    // this body, so the mapped bytes outlive the face.
    ~Handles() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

FreeTypeFace::FreeTypeFace(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

FreeTypeFace::~FreeTypeFace() = default;

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const std::string& path, int pixelHeight,
                                                 bool bold, bool italic) {
    // Every early return below destroys handles, releasing whatever was already created.
    if (pixelHeight <= 0 || pixelHeight > kMaxPixelHeight) return nullptr;
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) return nullptr;
    handles->file = MappedFile::Open(path);
    if (handles->file == nullptr ||
        FT_New_Memory_Face(handles->library, handles->file->Bytes().data(),
                           FT_Long(handles->file->Bytes().size()), 0, &handles->face) != 0)
        return nullptr;
    FT_Face face = handles->face;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) return nullptr;
    // The result is not checked, so a face without a Unicode charmap is still returned.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    std::unique_ptr<FreeTypeFace> result(new FreeTypeFace(std::move(handles)));
    result->path_ = path;
    result->pixelHeight_ = pixelHeight;
    // The descender is negative in FreeType, hence the negation to get a positive descent.
    result->ascent_ = CeilPixels(face->size->metrics.ascender);
    result->descent_ = CeilPixels(-face->size->metrics.descender);
    // The line height is at least ascent plus descent: ascent 12 and descent 4 with a 15 px metric
    // height give 16.
    result->height_ =
        std::max(result->ascent_ + result->descent_, RoundPixels(face->size->metrics.height));
    // Weight and slant the face itself lacks are synthesised when drawing.
    result->bold_ = bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    result->italic_ = italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return result;
}

bool FreeTypeFace::HasKerning() const {
    return FT_HAS_KERNING(handles_->face);
}

bool FreeTypeFace::RenderChar(uint32_t code, Glyph& glyph, int outlineRadius) {
    FT_Face face = handles_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // FT_LOAD_NO_BITMAP skips embedded bitmaps, and non-outline glyphs are refused, since
    // slanting, emboldening and stroking below work on outlines.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (italic_) FT_GlyphSlot_Oblique(face->glyph);
    if (bold_) FT_GlyphSlot_Embolden(face->glyph);
    // Read after emboldening, so bold widening counts, but before stroking, so the outline leaves
    // the advance unchanged.
    glyph.advance = RoundPixels(face->glyph->advance.x);

    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) return false;
    if (outlineRadius > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(handles_->library, &stroker) != 0) {
            FT_Done_Glyph(shape);
            return false;
        }
        // The radius is given in 26.6 units: 2 pixels become 128.
        FT_Stroker_Set(stroker, FT_Fixed(outlineRadius) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // inside = false keeps the outer border; destroy = true replaces shape with the stroked
        // glyph.
        const FT_Error stroked = FT_Glyph_StrokeBorder(&shape, stroker, false, true);
        FT_Stroker_Done(stroker);
        if (stroked != 0) {
            FT_Done_Glyph(shape);
            return false;
        }
    }
    // With destroy = true, shape becomes the bitmap glyph cast below; on failure it is freed here.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(shape);
        return false;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(shape);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    glyph.left = bitmapGlyph->left;
    glyph.top = bitmapGlyph->top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    // Zero-filled first, so a glyph with no buffer, such as a space, keeps blank coverage.
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
        if (bitmap.buffer == nullptr) break;
        // A negative pitch stores the rows bottom first.
        const ptrdiff_t memoryRow = bitmap.pitch >= 0 ? row : glyph.height - 1 - row;
        const uint8_t* source = bitmap.buffer + memoryRow * std::abs(bitmap.pitch);
        std::memcpy(glyph.coverage.data() + size_t(row) * size_t(glyph.width), source,
                    size_t(glyph.width));
    }
    FT_Done_Glyph(shape);
    return true;
}

int FreeTypeFace::Advance(uint32_t code) {
    FT_Face face = handles_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return 0;
    // Emboldened as in RenderChar, so bold advances match the widened glyphs it draws.
    if (bold_) FT_GlyphSlot_Embolden(face->glyph);
    return RoundPixels(face->glyph->advance.x);
}

int FreeTypeFace::Kerning(uint32_t left, uint32_t right) {
    FT_Face face = handles_->face;
    // Faces without kerning data, and lookup errors, give 0.
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return RoundPixels(delta.x);
}

} // namespace Quilo
