// Graphics text: plain strings, strings with "^RRGGBB^" colour codes, wrapped text.
#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <algorithm>

namespace Quilo {

namespace {

// A colour code is eight characters: '^', six hex digits and a closing character, which is skipped
// without being checked.
constexpr size_t kColorCodeLength = 8;

// A non-hex character counts as 0, so "^12zz56^" still gives 0x120056.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The 0xRRGGBB value of the code starting at text[at] ("^" then seven characters).
int64_t ColorCodeValue(const std::string& text, size_t at, int64_t oldColor) {
    // "^oldclr^" selects oldColor, and any other code beginning with 'o' gives black. The caller
    // guarantees eight characters remain, so the compare stays inside the text.
    if (text[at + 1] == 'o') return text.compare(at + 1, 6, "oldclr") == 0 ? oldColor : 0;
    int64_t value = 0;
    // Six hex digits are read most significant first, so "^FF8000^" gives 0xFF8000.
    for (size_t i = at + 1; i < at + 7; ++i)
        value = value * 16 + HexDigit(text[i]);
    return value;
}

} // namespace

void Graphics::DrawString(const std::string& text, int x, int y) {
    if (font) font->DrawString(*this, x, y, text, color, clipRect);
}

// Returns the width of the visible text with codes excluded. With draw false it only measures.
// offset and length select part of the text, and a negative or too long length runs to the end.
// The Graphics colour is left at the last code's colour.
int Graphics::DrawCodedString(const std::string& text, int x, int y, int width, int justification,
                              bool draw, int offset, int length, int64_t oldColor) {
    if (!font || offset < 0 || size_t(offset) > text.size()) return 0;
    // The text is measured first, then x is shifted. For example, width 100 and measured 40 add 30
    // when centred and 60 when right-aligned; text wider than width shifts left.
    if (draw && (justification == kCentre || justification == kRight)) {
        const int measured =
            DrawCodedString(text, x, y, width, kLeft, false, offset, length, oldColor);
        x += justification == kCentre ? (width - measured) / 2 : width - measured;
    }
    // -1 means "^oldclr^" restores the colour current at the start.
    if (oldColor == -1) oldColor = color.ToPacked();
    const size_t end = length < 0 || size_t(offset) + size_t(length) > text.size()
                           ? text.size()
                           : size_t(offset) + size_t(length);

    std::string pending;
    int widthSoFar = 0;
    for (size_t i = size_t(offset); i < end;) {
        // With colour codes off, '^' is ordinary text.
        if (text[i] != '^' || !writeColoredString) {
            pending += text[i++];
            continue;
        }
        // "^^" stands for one literal '^'.
        if (i + 1 < end && text[i + 1] == '^') {
            pending += '^';
            i += 2;
            continue;
        }
        // A code cut short by the end stops the scan, and text before it is still drawn.
        if (end - i < kColorCodeLength) break;
        const int64_t code = ColorCodeValue(text, i, oldColor);
        // The pending text is flushed in the old colour before switching. The alpha is kept.
        if (draw) {
            DrawString(pending, x + widthSoFar, y);
            color = Color{int((code >> 16) & 0xFF), int((code >> 8) & 0xFF), int(code & 0xFF),
                          color.alpha};
        }
        // Segments are measured separately, so kerning across a colour change is not counted.
        widthSoFar += font->StringWidth(pending);
        pending.clear();
        i += kColorCodeLength;
    }
    if (draw) DrawString(pending, x + widthSoFar, y);
    return widthSoFar + font->StringWidth(pending);
}

// Returns false only when start is past the text, which DrawWrappedText treats as the end of the
// text.
bool Graphics::WriteWrappedLine(const std::string& text, size_t start, size_t end, const Rect& rect,
                                int y, int justification, int64_t oldColor) {
    if (start >= text.size()) return false;
    DrawCodedString(text, rect.x, rect.y + y, rect.width, justification, true, int(start),
                    int(end - start), oldColor);
    return true;
}

// Lays out text word by word within rect.width and draws visible lines. It returns the height from
// rect.y to the bottom of the last line. One line gives ascent - ascentPadding + descent.
int Graphics::DrawWrappedText(const Rect& rect, const std::string& text, int lineSpacing,
                              int justification) {
    if (!font) return 0;
    const Color savedColor = color;
    // At full opacity the packed colour is masked to its low 24 bits; otherwise the packed value
    // is kept whole. Either way it is what "^oldclr^" restores.
    const int64_t oldColor = color.alpha == 255 ? color.ToPacked() & 0xFFFFFF : color.ToPacked();
    if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();

    // Only lines whose top lies within the clip (and one line below it) are written.
    const auto isVisible = [&](int lineY) {
        // transY adds the Graphics vertical translation to the line position.
        const int screenY = int(float(lineY + rect.y) + transY);
        return screenY >= clipRect.y && screenY < clipRect.y + clipRect.height + lineSpacing;
    };

    // y is the first line's baseline.
    int y = font->GetAscent() - font->GetAscentPadding();
    const size_t n = text.size();
    size_t lineStart = 0;
    size_t breakAt = std::string::npos;
    int lineWidth = 0;
    char previous = 0;
    bool ended = false;
    for (size_t i = 0; i < n && !ended;) {
        char c = text[i];
        size_t step = 1;
        // Colour codes add no width. "^^" measures one '^' but steps over two characters.
        if (c == '^' && writeColoredString) {
            if (i + 1 < n && text[i + 1] == '^') {
                step = 2;
            } else {
                i += 8;
                continue;
            }
        }
        bool overflow = false;
        // Spaces and newlines are break points, and a newline forces a break.
        if (c == ' ') {
            breakAt = i;
        } else if (c == '\n') {
            breakAt = i;
            overflow = true;
        }
        lineWidth += font->CharAdvanceKerned(c, previous);
        previous = c;
        if (!overflow && lineWidth <= rect.width) {
            i += step;
            continue;
        }

        size_t resume;
        // With no break point the line is cut before the overflowing character. At least one
        // character is always taken, so a glyph wider than the rect still advances one per line.
        if (breakAt == std::string::npos) {
            resume = std::max(i, lineStart + 1);
            ended = !WriteWrappedLine(text, lineStart, resume, rect, y, justification, oldColor);
        } else {
            // Invisible lines are skipped but still advance y.
            if (isVisible(y))
                ended =
                    !WriteWrappedLine(text, lineStart, breakAt, rect, y, justification, oldColor);
            resume = breakAt + 1;
            // After a space break, the spaces that follow are dropped. After a newline, leading
            // spaces are kept.
            if (text[breakAt] != '\n')
                while (resume < n && text[resume] == ' ')
                    ++resume;
        }
        lineStart = resume;
        i = resume;
        y += lineSpacing;
        breakAt = std::string::npos;
        lineWidth = 0;
        previous = 0;
    }
    if (!ended) {
        if (lineStart < n && WriteWrappedLine(text, lineStart, n, rect, y, justification, oldColor))
            y += lineSpacing;
        // A trailing newline counts as one more empty line.
        if (n > 0 && text[n - 1] == '\n') y += lineSpacing;
    }
    // Colour codes changed the colour, so it is put back.
    color = savedColor;
    return y + font->GetDescent() - lineSpacing;
}

// Lays out on a separate Graphics that shares only the font and the colour-code setting, so this
// object's colour and clip are untouched. Justification -1 is neither centre nor right, so no
// measuring pass is added.
int Graphics::MeasureWrappedText(int width, const std::string& text, int lineSpacing) {
    Graphics measuring;
    measuring.font = font;
    measuring.writeColoredString = writeColoredString;
    return measuring.DrawWrappedText({0, 0, width, 0}, text, lineSpacing, -1);
}

} // namespace Quilo
