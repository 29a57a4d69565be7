// FontData: the definition of a bitmap font, built by running a font descriptor (the
// DescParser command language) or by reading the older plain format. It owns its
// layers (DefinedLayer: glyph picture, per-character rectangles, offsets, widths,
// kerning and drawing orders, layer metrics and colours) and shares each layer's glyph
// picture with the host's image cache. ImageFonts share one FontData (shared_ptr).
//
// Loading happens once. A failed descriptor reports its first error through the host's
// ShowError ("Font Descriptor Error in <file>\r\n<error>[ on Line N:\r\n\r\n<command>]")
// and leaves the data uninitialised: fonts built on it draw nothing. A missing file
// fails without a message.
#pragma once

#include "graphics/Color.h"
#include "graphics/DescParser.h"
#include "graphics/Rect.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class FontHost;
class FontData;
class MemoryImage;
// One character of a font layer: its glyph's rectangle, offset, width and kerning.
struct FontCharData {
    Rect imageRect;  // the glyph in the layer's image
    int offsetX = 0; // where the glyph is drawn, from the pen position
    int offsetY = 0; // see offsetX
    // Kerning offset of this character before each following character.
    std::array<int8_t, 256> kerningOffsets{};

    int width = 0; // the advance in pixels
    int order = 0; // draw order among the layers for this character (higher on top)
};
// One layer a font descriptor defines: glyph sheet, characters, metrics, colours, tags.
struct DefinedLayer {
    FontData* owner = nullptr;                // the descriptor that defined it
    std::vector<std::string> requiredTags;    // the layer is drawn only with all these tags
    std::vector<std::string> excludedTags;    // and with none of these
    std::array<FontCharData, 256> charData{}; // by Latin-1 code
    Color colorMult = kWhite;                 // the text colour is multiplied by this
    Color colorAdd{0, 0, 0, 0};               // then this is added
    std::shared_ptr<MemoryImage> image;       // the glyph sheet, shared with the image cache
    int drawMode = -1; // -1: the graphics' own draw mode
    int offsetX = 0;   // added to every glyph's offset
    int offsetY = 0;   // see offsetX
    int spacing = 0;   // added to every advance
    int minPointSize = -1; // -1: no bound
    int maxPointSize = -1; // -1: no bound
    int pointSize = 0; // 0: native size, never scaled
    int ascent = 0;    // Font::GetAscent
    int ascentPadding = 0; // Font::GetAscentPadding
    int height = 0;        // Font::GetHeight
    int defaultHeight = 0; // largest offsetY + rectangle height over all characters
    int lineSpacingOffset = 0; // Font::GetLineSpacingOffset
    int baseOrder = 0;         // added to every character's order
};

class FontData final : public DescParser {
  public:
    // An empty descriptor (nothing loaded).
    FontData();
    ~FontData() override;

    // Loads a descriptor once. Returns false only when already initialised; whether the
    // descriptor itself loaded is told by IsInitialised.
    bool Load(FontHost* host, const std::string& descriptorFile);
    // As Load, for a descriptor already in memory (named descriptorFile in messages, and
    // for resolving its picture names).
    bool LoadText(FontHost* host, const std::string& descriptorFile, std::string_view text);
    // The older format: one unnamed layer over image, widths read from a text file of
    // "<space width> <ascent>" then "<char> <width>" pairs. False if the file is unreadable.
    bool LoadPlainFormat(std::shared_ptr<MemoryImage> image, const std::string& descriptorFile);

    // DescParser: reports the descriptor's error through the host (ShowError).
    bool Error(const std::string& message) override;
    // DescParser: runs one descriptor command (Define, CreateLayer, LayerSetImage, ...).
    bool RunCommand(const ListDataElement& command) override;

    // True once a descriptor loaded without error.
    bool IsInitialised() const { return initialised_; }
    // The point size the descriptor names as its own (SetDefaultPointSize).
    int GetDefaultPointSize() const { return defaultPointSize_; }
    // The character a code is drawn as (SetCharMap; itself by default).
    uint8_t MapChar(uint8_t c) const { return charMap_[c]; }
    // Layers in creation order (list: references stay valid as layers are added).
    const std::list<DefinedLayer>& Layers() const { return layers_; }
    // The named layer, or null.
    const DefinedLayer* FindLayer(const std::string& name) const;
    // The define written back as text ("" when there is none).
    std::string LookupDefinition(const std::string& name) const;

  private:
    using Handler = bool (FontData::*)(const ListDataElement& command);
    struct CommandInfo {
        size_t argumentCount; // including the command name
        Handler handler;
        int DefinedLayer::*field;     // for the commands that set one integer of a layer
        int FontCharData::*charField; // for those that set one integer per character
    };
    // Keyed by the lower-case command name.
    static const std::map<std::string, CommandInfo>& CommandTable();

    // The layer named by a command argument; records "Undefined Layer" when there is none.
    DefinedLayer* GetLayer(const DataElement& name);
    static bool GetLayerName(const DataElement& name, std::string& layerName);
    DefinedLayer* AddLayer(const std::string& name);
    void BeginLoad(FontHost* host, const std::string& descriptorFile);
    bool InvalidParameter();
    void ComputeDefaultHeight(DefinedLayer& layer);
    std::string ResolveImagePath(const std::string& name) const;

    bool CmdDefine(const ListDataElement& command);
    bool CmdCreateHorzSpanRectList(const ListDataElement& command);
    bool CmdSetDefaultPointSize(const ListDataElement& command);
    bool CmdSetCharMap(const ListDataElement& command);
    bool CmdCreateLayer(const ListDataElement& command);
    bool CmdCreateLayerFrom(const ListDataElement& command);
    bool CmdLayerRequireTags(const ListDataElement& command);
    bool CmdLayerExcludeTags(const ListDataElement& command);
    bool CmdLayerPointRange(const ListDataElement& command);
    bool CmdLayerSetImage(const ListDataElement& command);
    bool CmdLayerSetColorMult(const ListDataElement& command);
    bool CmdLayerSetColorAdd(const ListDataElement& command);
    bool CmdLayerSetOffset(const ListDataElement& command);
    bool CmdLayerSetImageMap(const ListDataElement& command);
    bool CmdLayerSetCharOffsets(const ListDataElement& command);
    bool CmdLayerSetKerningPairs(const ListDataElement& command);
    bool CmdLayerSetCharInts(const ListDataElement& command, int FontCharData::*field);
    bool CmdLayerSetIntField(const ListDataElement& command, int DefinedLayer::*field);

    bool initialised_ = false;
    FontHost* host_ = nullptr;
    int defaultPointSize_ = 0;
    std::array<uint8_t, 256> charMap_{};
    std::list<DefinedLayer> layers_;
    std::map<std::string, DefinedLayer*> layerMap_;
    std::string sourceFile_;
    std::string errorHeader_;
};

} // namespace Quilo
