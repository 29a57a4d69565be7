/*
 * Builds a layered bitmap font from a descriptor: DescParser splits the text into commands, and
 * RunCommand lowercases each command name, looks it up in a static table, checks the argument
 * count, then either calls a handler or uses one shared setter that writes a layer int field or a
 * per-character int field through a member pointer. Layers are created in layers_ and found by
 * name through layerMap_, which holds pointers to them; charMap_ starts as the identity and is
 * changed by setcharmap or by the plain format's case fallback. Only the first error of a load
 * reaches the host. Load, LoadText and LoadPlainFormat each refuse to start once a load has
 * succeeded.
 */
#include "graphics/FontData.h"

#include "graphics/FontHost.h"
#include "graphics/FontText.h"
#include "graphics/MemoryImage.h"
#include "graphics/TextCase.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace Quilo {

namespace {

// Each layer carries 256 character records; bounding the number of layers
// bounds the memory a hostile descriptor can claim.
constexpr size_t kMaxLayers = 256;

// No bounds check: RunCommand has already matched the element count to the table, so each
// handler's indices exist.
const DataElement& Arg(const ListDataElement& command, size_t index) {
    return *command.Elements()[index];
}

// Renders an element as text, with nested lists in brackets, e.g. a list of a and the list (b, c)
// gives "(a, (b, c))".
std::string ElementText(const DataElement& element) {
    if (!element.IsList()) return static_cast<const SingleDataElement&>(element).Text();
    std::string text = "(";
    const auto& elements = static_cast<const ListDataElement&>(element).Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        text += ElementText(*elements[i]);
    }
    return text + ")";
}

// Sums are taken in int64_t so x + width cannot overflow int; empty rectangles pass, and a
// rectangle may end exactly at the image edge.
constexpr bool RectInside(const Rect& rect, int imageWidth, int imageHeight) {
    return rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
           int64_t(rect.x) + rect.width <= imageWidth &&
           int64_t(rect.y) + rect.height <= imageHeight;
}

} // namespace

FontData::FontData() {
    // Only ";" ends a command here; the identity map makes every character code stand for itself
    // until a command remaps it.
    flags_ = kSemicolonEndsCommand;
    std::iota(charMap_.begin(), charMap_.end(), uint8_t(0));
}

FontData::~FontData() = default;

bool FontData::Load(FontHost* host, const std::string& descriptorFile) {
    // The return says only whether a load was attempted; whether the descriptor loaded is kept in
    // initialised_.
    if (initialised_) return false;
    BeginLoad(host, descriptorFile);
    initialised_ = LoadDescriptor(descriptorFile);
    return true;
}

bool FontData::LoadText(FontHost* host, const std::string& descriptorFile, std::string_view text) {
    if (initialised_) return false;
    BeginLoad(host, descriptorFile);
    initialised_ = LoadDescriptorText(text);
    return true;
}

void FontData::BeginLoad(FontHost* host, const std::string& descriptorFile) {
    host_ = host;
    errorHeader_ = "Font Descriptor Error in " + descriptorFile + "\r\n";
    sourceFile_ = descriptorFile;
}

bool FontData::Error(const std::string& message) {
    // Taken before the base call records the message, so the host is shown the first error of a
    // load once, with the file header.
    const bool first = !HasError();
    DescParser::Error(message);
    if (first && host_ != nullptr) host_->ShowError(errorHeader_ + GetErrorText());
    return false;
}

const DefinedLayer* FontData::FindLayer(const std::string& name) const {
    const auto found = layerMap_.find(name);
    return found == layerMap_.end() ? nullptr : found->second;
}

// The define as text, or "" when the name has no define.
std::string FontData::LookupDefinition(const std::string& name) const {
    const DataElement* define = Dereference(name);
    return define == nullptr ? std::string() : ElementText(*define);
}

DefinedLayer* FontData::GetLayer(const DataElement& name) {
    std::string layerName;
    // A list given as a layer name records no error here; the caller records "Invalid Paramater
    // Type".
    if (!GetLayerName(name, layerName)) return nullptr;
    const auto found = layerMap_.find(layerName);
    if (found == layerMap_.end()) {
        // Recorded first, so the caller's later InvalidParameter is not recorded.
        Error("Undefined Layer");
        return nullptr;
    }
    return found->second;
}

bool FontData::GetLayerName(const DataElement& name, std::string& layerName) {
    if (name.IsList()) return false;
    // Layer names stand for themselves; they are never replaced by defines.
    layerName = Unquote(static_cast<const SingleDataElement&>(name).Text());
    return true;
}

DefinedLayer* FontData::AddLayer(const std::string& name) {
    DefinedLayer& layer = layers_.emplace_back();
    layer.owner = this;
    // Replaces any existing entry of that name; the layer commands check for duplicates before
    // calling.
    layerMap_[name] = &layer;
    return &layer;
}

void FontData::ComputeDefaultHeight(DefinedLayer& layer) {
    // The lowest glyph bottom below the line top, e.g. offsetY 2 and height 10 give 12; starting
    // at 0 means glyphs wholly above the top give 0. It runs only from layersetimagemap, so
    // offsets changed by a later layersetcharoffsets are not counted.
    int tallest = 0;
    for (const FontCharData& data : layer.charData)
        tallest = std::max(tallest, data.offsetY + data.imageRect.height);
    layer.defaultHeight = tallest;
}

std::string FontData::ResolveImagePath(const std::string& name) const {
    const std::filesystem::path file(name);
    // A relative image name is taken from the descriptor's folder, e.g. descriptor "fonts/a.txt"
    // and image "a.png" give "fonts/a.png".
    if (file.is_absolute()) return name;
    return (std::filesystem::path(sourceFile_).parent_path() / file).generic_string();
}

const std::map<std::string, FontData::CommandInfo>& FontData::CommandTable() {
    // Each entry is the argument count including the command name, then exactly one of a handler,
    // a layer int field or a per-character int field. Keys are lowercase because RunCommand
    // lowercases the name, so command names ignore case.
    static const std::map<std::string, CommandInfo> table = {
        {"define", {3, &FontData::CmdDefine, nullptr, nullptr}},
        {"createhorzspanrectlist", {4, &FontData::CmdCreateHorzSpanRectList, nullptr, nullptr}},
        {"setdefaultpointsize", {2, &FontData::CmdSetDefaultPointSize, nullptr, nullptr}},
        {"setcharmap", {3, &FontData::CmdSetCharMap, nullptr, nullptr}},
        {"createlayer", {2, &FontData::CmdCreateLayer, nullptr, nullptr}},
        {"createlayerfrom", {3, &FontData::CmdCreateLayerFrom, nullptr, nullptr}},
        {"layerrequiretags", {3, &FontData::CmdLayerRequireTags, nullptr, nullptr}},
        {"layerexcludetags", {3, &FontData::CmdLayerExcludeTags, nullptr, nullptr}},
        {"layerpointrange", {4, &FontData::CmdLayerPointRange, nullptr, nullptr}},
        {"layersetpointsize", {3, nullptr, &DefinedLayer::pointSize, nullptr}},
        {"layersetheight", {3, nullptr, &DefinedLayer::height, nullptr}},
        {"layersetimage", {3, &FontData::CmdLayerSetImage, nullptr, nullptr}},
        {"layersetdrawmode", {3, nullptr, &DefinedLayer::drawMode, nullptr}},
        {"layersetcolormult", {3, &FontData::CmdLayerSetColorMult, nullptr, nullptr}},
        {"layersetcoloradd", {3, &FontData::CmdLayerSetColorAdd, nullptr, nullptr}},
        {"layersetascent", {3, nullptr, &DefinedLayer::ascent, nullptr}},
        {"layersetascentpadding", {3, nullptr, &DefinedLayer::ascentPadding, nullptr}},
        {"layersetlinespacingoffset", {3, nullptr, &DefinedLayer::lineSpacingOffset, nullptr}},
        {"layersetoffset", {3, &FontData::CmdLayerSetOffset, nullptr, nullptr}},
        {"layersetcharwidths", {4, nullptr, nullptr, &FontCharData::width}},
        {"layersetspacing", {3, nullptr, &DefinedLayer::spacing, nullptr}},
        {"layersetimagemap", {4, &FontData::CmdLayerSetImageMap, nullptr, nullptr}},
        {"layersetcharoffsets", {4, &FontData::CmdLayerSetCharOffsets, nullptr, nullptr}},
        {"layersetkerningpairs", {4, &FontData::CmdLayerSetKerningPairs, nullptr, nullptr}},
        {"layersetbaseorder", {3, nullptr, &DefinedLayer::baseOrder, nullptr}},
        {"layersetcharorders", {4, nullptr, nullptr, &FontCharData::order}},
    };
    return table;
}

bool FontData::RunCommand(const ListDataElement& command) {
    // The first element is always a single, per the parser's contract for RunCommand.
    const auto& name = static_cast<const SingleDataElement&>(Arg(command, 0)).Text();
    const auto found = CommandTable().find(ToLower(name));
    if (found == CommandTable().end()) return Error("Unknown Command");
    const CommandInfo& info = found->second;
    if (command.Elements().size() != info.argumentCount)
        return Error("Invalid Number of Parameters");
    if (info.field != nullptr) return CmdLayerSetIntField(command, info.field);
    if (info.charField != nullptr) return CmdLayerSetCharInts(command, info.charField);
    return (this->*info.handler)(command);
}

// A failed conversion that already recorded its own error (an undefined name)
// keeps it, since only the first error of a load is recorded.
bool FontData::InvalidParameter() {
    return Error("Invalid Paramater Type");
}

bool FontData::CmdDefine(const ListDataElement& command) {
    const DataElement& name = Arg(command, 1);
    if (name.IsList()) return InvalidParameter();
    const std::string& text = static_cast<const SingleDataElement&>(name).Text();
    // A token IsLiteral accepts would never be looked up as a name, so defining it is rejected.
    if (IsLiteral(text)) return InvalidParameter();
    std::unique_ptr<DataElement> value = CopyResolved(Arg(command, 2));
    // CopyResolved has recorded its own error (undefined name or size bound).
    if (value == nullptr) return false;
    SetDefine(text, std::move(value));
    return true;
}

bool FontData::CmdCreateHorzSpanRectList(const ListDataElement& command) {
    const DataElement& name = Arg(command, 1);
    if (name.IsList()) return InvalidParameter();
    const std::string& text = static_cast<const SingleDataElement&>(name).Text();
    if (IsLiteral(text)) return InvalidParameter();
    // rect[2], the width of the given rectangle, is not used: the widths list decides each span's
    // width.
    int rect[4] = {};
    std::vector<int> widths;
    if (!GetRect(Arg(command, 2), rect)) return InvalidParameter();
    if (!GetIntList(Arg(command, 3), widths)) return InvalidParameter();
    // Each width becomes a list of four numbers.
    if (!DrawFromBudget((widths.size() * 5 + 1) * (kElementCost + 8))) return false;
    auto list = std::make_unique<ListDataElement>();
    // Spans run left to right from rect x, e.g. x 10, y 20, height 8 and widths {5, 7} give (10,
    // 20, 5, 8) and (15, 20, 7, 8); int64_t keeps a long run of widths from overflowing.
    int64_t x = rect[0];
    for (int width : widths) {
        auto element = std::make_unique<ListDataElement>();
        for (int64_t value : {x, int64_t(rect[1]), int64_t(width), int64_t(rect[3])})
            element->Elements().push_back(
                std::make_unique<SingleDataElement>(std::to_string(value)));
        list->Elements().push_back(std::move(element));
        x += width;
    }
    SetDefine(text, std::move(list));
    return true;
}

bool FontData::CmdSetDefaultPointSize(const ListDataElement& command) {
    if (!GetInt(Arg(command, 1), defaultPointSize_)) return InvalidParameter();
    return true;
}

bool FontData::CmdSetCharMap(const ListDataElement& command) {
    std::vector<uint8_t> from;
    std::vector<uint8_t> to;
    if (!GetCharList(Arg(command, 1), from)) return InvalidParameter();
    if (!GetCharList(Arg(command, 2), to)) return InvalidParameter();
    if (from.size() != to.size()) return Error("List Size Mismatch");
    // Index and value are bytes, so every entry of the 256-entry map is in range; a repeated
    // source character keeps its last target.
    for (size_t i = 0; i < from.size(); ++i)
        charMap_[from[i]] = to[i];
    return true;
}

bool FontData::CmdCreateLayer(const ListDataElement& command) {
    std::string name;
    if (!GetLayerName(Arg(command, 1), name)) return InvalidParameter();
    // The name check comes before the count check, so a duplicate reports "Layer Already Exists"
    // even at the limit.
    if (layerMap_.count(name) != 0) return Error("Layer Already Exists");
    if (layers_.size() >= kMaxLayers) return Error("Too Many Layers");
    AddLayer(name);
    return true;
}

bool FontData::CmdCreateLayerFrom(const ListDataElement& command) {
    std::string name;
    if (!GetLayerName(Arg(command, 1), name)) return InvalidParameter();
    const DefinedLayer* source = GetLayer(Arg(command, 2));
    if (source == nullptr) return InvalidParameter();
    if (layerMap_.count(name) != 0) return Error("Layer Already Exists");
    if (layers_.size() >= kMaxLayers) return Error("Too Many Layers");
    // The source is copied before AddLayer adds to layers_, so the assignment reads a value that
    // adding a layer cannot move or change; the copy shares the source's image.
    const DefinedLayer copy = *source;
    *AddLayer(name) = copy;
    return true;
}

bool FontData::CmdLayerRequireTags(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<std::string> tags;
    if (!(layer != nullptr && GetStringList(Arg(command, 2), tags))) return InvalidParameter();
    // Tags accumulate: each command appends to what earlier commands gave.
    layer->requiredTags.insert(layer->requiredTags.end(), tags.begin(), tags.end());
    return true;
}

bool FontData::CmdLayerExcludeTags(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<std::string> tags;
    if (!(layer != nullptr && GetStringList(Arg(command, 2), tags))) return InvalidParameter();
    layer->excludedTags.insert(layer->excludedTags.end(), tags.begin(), tags.end());
    return true;
}

bool FontData::CmdLayerPointRange(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    int minimum = 0;
    int maximum = 0;
    if (!(layer != nullptr && GetInt(Arg(command, 2), minimum) && GetInt(Arg(command, 3), maximum)))
        return InvalidParameter();
    layer->minPointSize = minimum;
    layer->maxPointSize = maximum;
    return true;
}

// Serves every table entry that names a DefinedLayer int field, e.g. layersetheight writes
// layer->height.
bool FontData::CmdLayerSetIntField(const ListDataElement& command, int DefinedLayer::*field) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    int value = 0;
    if (!(layer != nullptr && GetInt(Arg(command, 2), value))) return InvalidParameter();
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetImage(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::string fileName;
    if (!(layer != nullptr && GetString(Arg(command, 2), fileName))) return InvalidParameter();
    bool isNew = false;
    std::shared_ptr<MemoryImage> image;
    // Without a host no image can be loaded and the command fails. The cache may hand back an
    // image other fonts share; only a newly loaded one is converted to a palette, so a shared
    // image is converted once.
    if (host_ != nullptr) image = host_->GetCachedImage(ResolveImagePath(fileName), "", isNew);
    if (image == nullptr) return Error("Failed to Load Image");
    if (isNew) image->ConvertToPalette();
    layer->image = std::move(image);
    return true;
}

bool FontData::CmdLayerSetColorMult(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    // GetColor writes straight into the layer's colour.
    if (!(layer != nullptr && GetColor(Arg(command, 2), layer->colorMult)))
        return InvalidParameter();
    return true;
}

bool FontData::CmdLayerSetColorAdd(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    if (!(layer != nullptr && GetColor(Arg(command, 2), layer->colorAdd)))
        return InvalidParameter();
    return true;
}

bool FontData::CmdLayerSetOffset(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    int offset[2] = {};
    if (!(layer != nullptr && GetIntPair(Arg(command, 2), offset))) return InvalidParameter();
    layer->offsetX = offset[0];
    layer->offsetY = offset[1];
    return true;
}

bool FontData::CmdLayerSetCharInts(const ListDataElement& command, int FontCharData::*field) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<uint8_t> chars;
    std::vector<int> values;
    if (!(layer != nullptr && GetCharList(Arg(command, 2), chars) &&
          GetIntList(Arg(command, 3), values)))
        return InvalidParameter();
    if (chars.size() != values.size()) return Error("List Size Mismatch");
    // Characters index the 256 character records directly; a repeated character keeps its last
    // value.
    for (size_t i = 0; i < chars.size(); ++i)
        layer->charData[chars[i]].*field = values[i];
    return true;
}

bool FontData::CmdLayerSetImageMap(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<uint8_t> chars;
    if (!(layer != nullptr && GetCharList(Arg(command, 2), chars))) return InvalidParameter();
    const ListDataElement* rectList = ResolveList(Arg(command, 3));
    if (!(rectList != nullptr)) return InvalidParameter();
    // Every rectangle is converted and checked before any is stored, so a failed command leaves
    // the layer's character records as they were.
    std::vector<Rect> rects(rectList->Elements().size());
    for (size_t i = 0; i < rects.size(); ++i) {
        int values[4] = {};
        if (!GetRect(*rectList->Elements()[i], values)) return InvalidParameter();
        rects[i] = {values[0], values[1], values[2], values[3]};
    }
    if (chars.size() != rects.size()) return Error("List Size Mismatch");
    // layersetimage must come before layersetimagemap in the descriptor, since rectangles are
    // checked against that image's size.
    if (layer->image == nullptr) return Error("Layer image not set");
    for (const Rect& rect : rects)
        if (!RectInside(rect, layer->image->GetWidth(), layer->image->GetHeight()))
            return Error("Image rectangle out of bounds");
    for (size_t i = 0; i < chars.size(); ++i)
        layer->charData[chars[i]].imageRect = rects[i];
    ComputeDefaultHeight(*layer);
    return true;
}

bool FontData::CmdLayerSetCharOffsets(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<uint8_t> chars;
    if (!(layer != nullptr && GetCharList(Arg(command, 2), chars))) return InvalidParameter();
    const ListDataElement* offsetList = ResolveList(Arg(command, 3));
    if (!(offsetList != nullptr)) return InvalidParameter();
    // As with the image map, all pairs are converted before any character record changes.
    std::vector<std::pair<int, int>> offsets(offsetList->Elements().size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        int values[2] = {};
        if (!GetIntPair(*offsetList->Elements()[i], values)) return InvalidParameter();
        offsets[i] = {values[0], values[1]};
    }
    if (chars.size() != offsets.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < chars.size(); ++i) {
        layer->charData[chars[i]].offsetX = offsets[i].first;
        layer->charData[chars[i]].offsetY = offsets[i].second;
    }
    return true;
}

bool FontData::CmdLayerSetKerningPairs(const ListDataElement& command) {
    DefinedLayer* layer = GetLayer(Arg(command, 1));
    std::vector<std::string> pairs;
    std::vector<int> offsets;
    if (!(layer != nullptr && GetStringList(Arg(command, 2), pairs) &&
          GetIntList(Arg(command, 3), offsets)))
        return InvalidParameter();
    for (std::string& pair : pairs) {
        // Converts the UTF-8 pair to font codes, so each pair must give exactly two characters,
        // e.g. "AV" sets charData['A'].kerningOffsets['V'].
        pair = ToFontChars(pair);
        if (!(pair.size() == 2)) return InvalidParameter();
    }
    if (pairs.size() != offsets.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto first = uint8_t(pairs[i][0]);
        const auto second = uint8_t(pairs[i][1]);
        // Kerning offsets are stored as int8_t.
        layer->charData[first].kerningOffsets[second] = int8_t(offsets[i]);
    }
    return true;
}

// Reads the plain format instead of the command language: a space width and an ascent, then letter
// and width pairs whose glyphs are strips laid left to right across the whole image height. No
// host is used, so failures are not reported.
bool FontData::LoadPlainFormat(std::shared_ptr<MemoryImage> image,
                               const std::string& descriptorFile) {
    if (initialised_ || image == nullptr) return false;
    std::FILE* file = OpenRegularFile(descriptorFile);
    if (file == nullptr) return false;
    sourceFile_ = descriptorFile;
    const int imageWidth = image->GetWidth();
    const int imageHeight = image->GetHeight();
    // The single layer is named "" and starts with the image height as ascent and default height,
    // which stay when the header cannot be read.
    DefinedLayer* layer = AddLayer("");
    layer->image = std::move(image);
    layer->ascent = imageHeight;
    layer->defaultHeight = imageHeight;

    int spaceWidth = 0;
    int ascent = 0;
    const auto inRange = [](int value) {
        return value >= -kMaxMagnitude && value <= kMaxMagnitude;
    };
    if (std::fscanf(file, "%d%d", &spaceWidth, &ascent) == 2 && inRange(spaceWidth) &&
        inRange(ascent)) {
        layer->charData[' '].width = spaceWidth;
        layer->ascent = ascent;
        int x = 0;
        char letter[2] = {};
        int width = 0;
        // "%1s" reads one non-blank character; reading stops at the first malformed pair or
        // out-of-range width.
        while (std::fscanf(file, "%1s%d", letter, &width) == 2 && inRange(width)) {
            FontCharData& data = layer->charData[uint8_t(letter[0])];
            const Rect rect{x, 0, width, imageHeight};
            // A strip outside the picture keeps its advance but shows nothing.
            data.imageRect = RectInside(rect, imageWidth, imageHeight) ? rect : Rect{};
            data.width = width;
            // A negative or zero width does not move x. x is capped at imageWidth + 1, past the
            // edge, so every later strip fails RectInside and stays empty; e.g. widths 4 then 6
            // place the first strip at x 0 and the second at x 4.
            if (width > 0) x = int(std::min<int64_t>(int64_t(x) + width, imageWidth + 1));
        }
    }
    std::fclose(file);

    // Letters present in only one case stand in for the other case.
    for (int upper = 'A'; upper <= 'Z'; ++upper) {
        const int lower = upper - 'A' + 'a';
        // E.g. with no 'A' but an 'a' of width 6, charMap_['A'] becomes 'a'; a letter with neither
        // case keeps its identity mapping.
        if (layer->charData[upper].width == 0 && layer->charData[lower].width != 0)
            charMap_[upper] = uint8_t(lower);
        else if (layer->charData[lower].width == 0 && layer->charData[upper].width != 0)
            charMap_[lower] = uint8_t(upper);
    }
    // Marked loaded even when the header could not be read, leaving a layer with no sized
    // characters.
    initialised_ = true;
    return true;
}

} // namespace Quilo
