// Feeds arbitrary bytes to the font descriptor parser as a descriptor, then measures and
// draws with whatever font it built, at its own point size and at a scaled one.
#include "graphics/FontData.h"
#include "graphics/FontHost.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

#include <cstdint>
#include <string_view>

namespace {

// Every picture is the same small sheet of varied pixels.
class SheetHost final : public Quilo::FontHost {
  public:
    std::shared_ptr<Quilo::MemoryImage> GetCachedImage(const std::string&, const std::string&,
                                                       bool& isNew) override {
        isNew = sheet_ == nullptr;
        if (sheet_ == nullptr) {
            sheet_ = std::make_shared<Quilo::MemoryImage>();
            uint32_t pixels[32 * 16];
            for (uint32_t i = 0; i < 32 * 16; ++i)
                pixels[i] = (i * 0x9E3779B9u) | 0x0F000000u;
            sheet_->SetPixels(pixels, 32, 16);
        }
        return sheet_;
    }
    void ShowError(const std::string&) override {}

  private:
    std::shared_ptr<Quilo::MemoryImage> sheet_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SheetHost host;
    auto fontData = std::make_shared<Quilo::FontData>();
    fontData->LoadText(&host, "fuzz/font.txt",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    Quilo::ImageFont font(fontData);
    Quilo::MemoryImage canvas;
    canvas.Create(48, 24);
    Quilo::Graphics g(canvas);
    const std::string text = "Ab 'x\"\xE9~";
    for (int pass = 0; pass < 2; ++pass) {
        font.StringWidth(text);
        font.GetLineSpacing();
        font.DrawString(g, 2, 16, text, Quilo::kWhite, {0, 0, 48, 24});
        font.SetPointSize(font.GetDefaultPointSize() + 3);
        font.AddTag("bold");
    }
    return 0;
}
