// JPEG-2000 through OpenJPEG, looked up at run time: when libopenjp2 (.so.7, or the DLL) is absent
// (or too old) the reader yields no image. The library reads through the file-access layer via
// stream callbacks; only its declarations are used at build time. The main header is
// checked against the decode budget (Jpeg2000Header_internal.h) before the codec sees it.
#include "graphics/ImageReaders_internal.h"
#include "graphics/Jpeg2000Header_internal.h"
#include "platform/SharedLibrary.h"

#include <algorithm>
#include <cstring>
#include <openjpeg-2.5/openjpeg.h>
#include <optional>
#include <vector>

namespace Quilo::ImageLib::detail {

namespace {

constexpr int kLibraryAbi = 7;
constexpr OPJ_SIZE_T kStreamBufferSize = 64 * 1024;
constexpr OPJ_SIZE_T kStreamFailed = OPJ_SIZE_T(-1);

// The library's entry points, resolved once; all null when it cannot be used.
struct OpenJpeg {
    decltype(&opj_create_decompress) createDecompress = nullptr;
    decltype(&opj_set_default_decoder_parameters) defaultParameters = nullptr;
    decltype(&opj_setup_decoder) setupDecoder = nullptr;
    decltype(&opj_stream_create) streamCreate = nullptr;
    decltype(&opj_stream_set_read_function) setRead = nullptr;
    decltype(&opj_stream_set_skip_function) setSkip = nullptr;
    decltype(&opj_stream_set_seek_function) setSeek = nullptr;
    decltype(&opj_stream_set_user_data) setUserData = nullptr;
    decltype(&opj_stream_set_user_data_length) setUserDataLength = nullptr;
    decltype(&opj_read_header) readHeader = nullptr;
    decltype(&opj_decode) decode = nullptr;
    decltype(&opj_end_decompress) endDecompress = nullptr;
    decltype(&opj_destroy_codec) destroyCodec = nullptr;
    decltype(&opj_stream_destroy) streamDestroy = nullptr;
    decltype(&opj_image_destroy) imageDestroy = nullptr;

    bool Usable() const { return imageDestroy != nullptr; }
};

template <typename Function>
bool Resolve(const SharedLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.Symbol(name));
    return function != nullptr;
}

OpenJpeg LoadOpenJpeg() {
    // Kept loaded for the rest of the process: decoded images never point into it, but
    // other threads may be decoding.
    static std::unique_ptr<SharedLibrary> library;
    library = SharedLibrary::Open(SharedLibraryFileName("openjp2", kLibraryAbi));
    if (!library) return {};
    OpenJpeg api;
    decltype(&opj_version) version = nullptr;
    const bool resolved =
        Resolve(*library, "opj_version", version) &&
        Resolve(*library, "opj_create_decompress", api.createDecompress) &&
        Resolve(*library, "opj_set_default_decoder_parameters", api.defaultParameters) &&
        Resolve(*library, "opj_setup_decoder", api.setupDecoder) &&
        Resolve(*library, "opj_stream_create", api.streamCreate) &&
        Resolve(*library, "opj_stream_set_read_function", api.setRead) &&
        Resolve(*library, "opj_stream_set_skip_function", api.setSkip) &&
        Resolve(*library, "opj_stream_set_seek_function", api.setSeek) &&
        Resolve(*library, "opj_stream_set_user_data", api.setUserData) &&
        Resolve(*library, "opj_stream_set_user_data_length", api.setUserDataLength) &&
        Resolve(*library, "opj_read_header", api.readHeader) &&
        Resolve(*library, "opj_decode", api.decode) &&
        Resolve(*library, "opj_end_decompress", api.endDecompress) &&
        Resolve(*library, "opj_destroy_codec", api.destroyCodec) &&
        Resolve(*library, "opj_stream_destroy", api.streamDestroy) &&
        Resolve(*library, "opj_image_destroy", api.imageDestroy);
    // The declarations we build against are those of the 2.x interface.
    if (!resolved || !version() || version()[0] != '2') {
        library.reset();
        return {};
    }
    return api;
}

const OpenJpeg& Api() {
    static const OpenJpeg api = LoadOpenJpeg();
    return api;
}

OPJ_SIZE_T ReadFromLayer(void* buffer, OPJ_SIZE_T size, void* file) {
    const size_t got = PakRead(buffer, 1, size, static_cast<PakFile*>(file));
    return got == 0 ? kStreamFailed : got;
}

OPJ_OFF_T SkipInLayer(OPJ_OFF_T count, void* file) {
    auto* pak = static_cast<PakFile*>(file);
    const int64_t before = PakTell(pak);
    if (PakSeek(pak, count, SEEK_CUR) != 0) return -1;
    return PakTell(pak) - before;
}

OPJ_BOOL SeekInLayer(OPJ_OFF_T position, void* file) {
    auto* pak = static_cast<PakFile*>(file);
    return PakSeek(pak, position, SEEK_SET) == 0 && PakTell(pak) == position;
}

struct Decoder {
    const OpenJpeg& api;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Decoder() {
        if (image) api.imageDestroy(image);
        if (stream) api.streamDestroy(stream);
        if (codec) api.destroyCodec(codec);
    }
};

// One component sample scaled to 8 bits.
constexpr uint32_t ToEightBits(int32_t value, const opj_image_comp_t& component) {
    int64_t sample = value;
    if (component.sgnd) sample += int64_t(1) << (component.prec - 1);
    if (component.prec > 8)
        sample >>= component.prec - 8;
    else if (component.prec < 8)
        sample = sample * 255 / ((int64_t(1) << component.prec) - 1);
    return uint32_t(sample < 0 ? 0 : sample > 255 ? 255 : sample);
}

bool FullSize(const opj_image_comp_t& component, int width, int height) {
    return component.data && int64_t(component.w) == width && int64_t(component.h) == height &&
           component.prec >= 1 && component.prec <= 31;
}

// The main header is read whole before decoding; real ones are a few hundred bytes.
constexpr int64_t kMaxMainHeaderBytes = 1 << 20;
constexpr int kMaxBoxes = 256;

uint64_t BigEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Where the codestream starts: 0 for a bare codestream, the contents of the top-level
// "jp2c" box of a JP2 file; -1 when there is none.
int64_t CodestreamOffset(PakFile* file, int64_t size, bool codestream) {
    if (codestream) return 0;
    int64_t position = 0;
    for (int box = 0; box < kMaxBoxes && position < size; ++box) {
        uint8_t header[16];
        if (PakSeek(file, position, SEEK_SET) != 0 || PakRead(header, 1, 8, file) != 8) return -1;
        uint64_t length = BigEndian(header, 4);
        int64_t headerLength = 8;
        if (length == 1) {
            if (PakRead(header + 8, 1, 8, file) != 8) return -1;
            length = BigEndian(header + 8, 8);
            headerLength = 16;
        } else if (length == 0) {
            length = uint64_t(size - position);
        }
        if (length < uint64_t(headerLength) || length > uint64_t(size - position)) return -1;
        if (BigEndian(header + 4, 4) == 0x6A703263) return position + headerLength; // "jp2c"
        position += int64_t(length);
    }
    return -1;
}

// Whether the codestream's main header keeps the decoder within its budget.
bool HeaderWithinBudget(PakFile* file, int64_t size, bool codestream) {
    const int64_t start = CodestreamOffset(file, size, codestream);
    if (start < 0) return false;
    std::vector<uint8_t> bytes(size_t(std::min(size - start, kMaxMainHeaderBytes)));
    if (PakSeek(file, start, SEEK_SET) != 0 ||
        PakRead(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        PakSeek(file, 0, SEEK_SET) != 0)
        return false;
    const std::optional<Jpeg2000Header> header = ReadJpeg2000Header(bytes);
    return header && WithinJpeg2000Budget(*header, size - start);
}

} // namespace

std::unique_ptr<LoadedImage> ReadJpeg2000(const std::string& path) {
    const OpenJpeg& api = Api();
    if (!api.Usable()) return nullptr;
    PakFileHandle file(PakOpen(path, "rb"));
    if (!file) return nullptr;

    // The JP2 container or a bare codestream, told apart by their first bytes.
    uint8_t start[4] = {};
    const int64_t size = FileSize(file.get());
    if (size < 4 || PakRead(start, 1, 4, file.get()) != 4 || PakSeek(file.get(), 0, SEEK_SET))
        return nullptr;
    const bool codestream = start[0] == 0xFF && start[1] == 0x4F;
    // The codec allocates for whatever the header declares: check that first.
    if (!HeaderWithinBudget(file.get(), size, codestream)) return nullptr;

    Decoder decoder{api};
    decoder.codec = api.createDecompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    decoder.stream = api.streamCreate(kStreamBufferSize, OPJ_TRUE);
    if (!decoder.codec || !decoder.stream) return nullptr;
    opj_dparameters_t parameters;
    api.defaultParameters(&parameters);
    if (!api.setupDecoder(decoder.codec, &parameters)) return nullptr;
    api.setRead(decoder.stream, ReadFromLayer);
    api.setSkip(decoder.stream, SkipInLayer);
    api.setSeek(decoder.stream, SeekInLayer);
    api.setUserData(decoder.stream, file.get(), nullptr);
    api.setUserDataLength(decoder.stream, OPJ_UINT64(size));

    if (!api.readHeader(decoder.stream, decoder.codec, &decoder.image)) return nullptr;
    const opj_image_t& header = *decoder.image;
    const int64_t width = int64_t(header.x1) - header.x0;
    const int64_t height = int64_t(header.y1) - header.y0;
    if (header.numcomps < 1 || width <= 0 || height <= 0 || !ImageSizeAllowed(width, height))
        return nullptr;
    if (!api.decode(decoder.codec, decoder.stream, decoder.image) ||
        !api.endDecompress(decoder.codec, decoder.stream))
        return nullptr;

    auto image = NewImage(width, height);
    if (!image) return nullptr;
    const opj_image_t& decoded = *decoder.image;
    const bool colour = decoded.numcomps >= 3;
    const opj_image_comp_t* channels[3] = {&decoded.comps[0], &decoded.comps[colour ? 1 : 0],
                                           &decoded.comps[colour ? 2 : 0]};
    for (const opj_image_comp_t* channel : channels)
        if (!FullSize(*channel, image->width, image->height)) return nullptr;
    for (size_t i = 0; i < image->bits.size(); ++i) {
        image->bits[i] = 0xFF000000u | ToEightBits(channels[0]->data[i], *channels[0]) << 16 |
                         ToEightBits(channels[1]->data[i], *channels[1]) << 8 |
                         ToEightBits(channels[2]->data[i], *channels[2]);
    }
    return image;
}

} // namespace Quilo::ImageLib::detail
