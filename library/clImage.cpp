/*
 * Fills a 32-bit image from bitmap, PNG or JPEG data and edits, shares or copies its pixels. Loads
 * end in four-byte pixels in alpha, red, green, blue order, top row first: the PNG and JPEG
 * decoders write that order directly, while bitmap data arrives bottom row first in the reverse
 * byte order and is turned round at the end. The pixel operations cut their rectangle to the
 * image, then walk it row by row using the row stride, so they work on owned pixels and on views
 * alike. Replacing the pixels drops the cached platform image, but editing them in place does not,
 * so UpdateCGImage must follow an edit that is to be seen.
 */
#include "library/clImage.h"

#include "library/clError.h"
#include "library/clFile.h"
#include "library/clString.h"
#include "platform/FileRead.h"
#include "platform/PlatformImage.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <strings.h>

namespace {

// Assembled byte by byte, so neither the alignment of p nor the byte order of the machine matters.
// Four bytes must be readable.
std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Both limits are needed: 16384 x 16384 meets the side limit but has 2^28 pixels, beyond
// kMaxPixels. The 64-bit parameters keep the product from overflowing and let negative sizes from
// a file arrive as negative and be refused.
bool SizeAllowed(std::int64_t w, std::int64_t h)
{
    return w >= 1 && h >= 1 && w <= clImage::kMaxSide && h <= clImage::kMaxSide &&
           w * h <= clImage::kMaxPixels;
}

// A new block of the given size, or null when it cannot be had.
std::unique_ptr<clMemory> NewBlock(std::uint64_t size)
{
    // Allocate takes a 32-bit size, so a larger one would be cut to a small block by the cast
    // below.
    if (size == 0 || size > 0xFFFFFFFFull)
        return nullptr;
    std::unique_ptr<clMemory> block(new (std::nothrow) clMemory);
    if (!block || block->Allocate(static_cast<std::uint32_t>(size)) == nullptr)
        return nullptr;
    return block;
}

// The bytes of one stored bitmap row at the given depth, before padding; 0 for a depth the
// reader does not know.
std::uint64_t RowLength(int depth, std::uint64_t w)
{
    // Depths below 8 round up to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2 bytes, 5
    // pixels at depth 4 take 3.
    switch (depth) {
        case 1: return (w + 7) / 8;
        case 4: return (w + 1) / 2;
        case 8: return w;
        case 16: return 2 * w;
        case 24: return 3 * w;
        case 32: return 4 * w;
        default: return 0;
    }
}

// Rounds up to a multiple of 4, the alignment of bitmap rows: 9 becomes 12, and 8 stays 8.
std::uint64_t Padded(std::uint64_t length) { return (length + 3) & ~std::uint64_t(3); }

// --- JPEG through libjpeg-turbo, straight into alpha, red, green, blue ---------------------

struct JpegError {
    // Must stay the first member: JpegFail gets a pointer to the manager and casts it to the whole
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process. The jump
// lands in DecodeJpeg, which must still be running.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Drops warnings and trace messages, so data that libjpeg can repair or skip still decodes,
// without output.
void JpegQuiet(j_common_ptr, int) {}

// Decodes the data into the image. Only plain data lives across the jump.
bool DecodeJpeg(const unsigned char* data, unsigned long size, clImage* image)
{
    jpeg_decompress_struct info;
    JpegError error;
    // The error handlers are set before the decompressor is created, because creating it can
    // already report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Reached a second time, with a non-zero result, when JpegFail jumps. The image may by then be
    // created and partly filled; LoadJPEG clears it.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to come after jpeg_read_header, which sets the default output colours, and before
    // jpeg_start_decompress, which fixes them. JPEG has no alpha, so libjpeg-turbo fills that byte
    // with 255.
    info.out_color_space = JCS_EXT_ARGB;
    if (!SizeAllowed(info.image_width, info.image_height) ||
        !image->CreateImage(static_cast<int>(info.image_width),
                            static_cast<int>(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // The rows are written straight into the image, so an output of another size or pixel length
    // would run past its memory.
    if (info.output_components != 4 || static_cast<int>(info.output_width) != image->width ||
        static_cast<int>(info.output_height) != image->height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // jpeg_read_scanlines moves output_scanline on, which both picks the next row address and ends
    // the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->PixelAddress(0, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The whole picture file, within clImage::fileLimit; false with *error saying why.
bool ReadPictureFile(const char* path, std::string& data, int* error)
{
    // On failure errno is taken at once, before another call can change it.
    if (platform::ReadWholeFile(path, clImage::fileLimit, &data)) {
        *error = 0;
        return true;
    }
    *error = errno;
    return false;
}

// The format must take exactly one string argument, the path.
void ReportFileProblem(const char* format, const char* path)
{
    char message[1024];
    clString::Format(message, sizeof message, format, path);
    ErrorMessage(message);
}

// The message for a block that holds no bitmap this reader can read.
void ReportInvalidBitmap() { ErrorMessage("Invalid bitmap file data."); }

} // namespace

// --- construction ----------------------------------------------------------------------------

clImage::clImage() = default;

// This and the next two constructors throw a string literal, so a handler has to catch const
// char*. The destructor does not run then, but the members still free what they own.
clImage::clImage(int w, int h)
{
    if (w == 0 || h == 0 || !CreateImage(w, h))
        throw "clImage::CreateImage";
}

clImage::clImage(const char* path)
{
    if (!LoadFile(path))
        throw "clImage::LoadFile";
}

// A non-null block is gone even when this throws, so the caller must not free it afterwards.
clImage::clImage(clMemory* block)
{
    if (!LoadImage(block))
        throw "clImage::LoadImage";
}

// An owned block is freed by its unique_ptr; the pixels of a view are left to their owner. Defined
// here because deleting the platform image needs its complete type.
clImage::~clImage() { ReleaseCGImage(); }

bool clImage::CreateImage(int w, int h)
{
    // A size below 1 leaves the present image as it was; any later failure leaves it empty.
    if (w < 1 || h < 1)
        return false;
    // The old block goes before the new one is requested, so the two are never held together.
    // Pointers and views into the old pixels are invalid from here on.
    Clear();
    if (!SizeAllowed(w, h))
        return false;
    // One spare row beyond the image, as the blits of whole rows expect.
    std::unique_ptr<clMemory> block = NewBlock(std::uint64_t(w) * 4 * (std::uint64_t(h) + 1));
    if (!block)
        return false;
    // All zero means fully transparent black, in the spare row too.
    std::memset(block->GetData(), 0, block->GetSize());
    memory = std::move(block);
    pixels = static_cast<std::uint8_t*>(memory->GetData());
    width = w;
    height = h;
    rowBytes = 4 * w;
    bounds.Set(0, 0, w, h);
    return true;
}

// --- loading ---------------------------------------------------------------------------------

std::uint64_t clImage::fileLimit = clFileLimit::kWholeFile;

bool clImage::LoadFile(const char* path)
{
    // Reset first, so that an error from an earlier load is not reported for this one.
    loadError = 0;
    if (path == nullptr)
        return false;
    // Only the last dot counts: "a.old.PNG" is read as PNG. A dot in a folder name gives a string
    // such as ".d/file", which matches nothing and falls through to the bitmap reader.
    const char* dot = std::strrchr(path, '.');
    if (dot != nullptr) {
        if (strcasecmp(dot, ".png") == 0)
            return LoadPNG(path);
        if (strcasecmp(dot, ".jpg") == 0 || strcasecmp(dot, ".jpeg") == 0)
            return LoadJPEG(path);
    }
    return LoadBitmapFile(path);
}

// A file that cannot be read, has a bad header or is too large leaves the present image untouched.
// Once CreateImage has run, a failure leaves it empty.
bool clImage::LoadPNG(const char* path)
{
    if (path == nullptr)
        return false;
    // Read here, not by the decoder's own open: the file is held to the limit, and a named
    // pipe in its place cannot block.
    std::string data;
    if (!ReadPictureFile(path, data, &loadError) || data.empty())
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // This step reads only the header, so the size can be checked before memory is claimed for the
    // pixels. From its success on, each early exit must call png_image_free.
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return false;
    // The simplified reader gives 8-bit sRGB with straight alpha in our byte order.
    png.format = PNG_FORMAT_ARGB;
    if (!SizeAllowed(png.width, png.height) ||
        !CreateImage(static_cast<int>(png.width), static_cast<int>(png.height))) {
        png_image_free(&png);
        return false;
    }
    // No background colour is passed, as the output format keeps the alpha channel. A failure here
    // may leave some rows written, hence the Clear.
    if (!png_image_finish_read(&png, nullptr, pixels, rowBytes, nullptr)) {
        png_image_free(&png);
        Clear();
        return false;
    }
    return true;
}

bool clImage::LoadJPEG(const char* path)
{
    if (path == nullptr)
        return false;
    std::string data;
    if (!ReadPictureFile(path, data, &loadError) || data.empty())
        return false;
    // Unlike LoadPNG, a decoding failure empties the image even when the header was already bad.
    if (!DecodeJpeg(reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<unsigned long>(data.size()), this)) {
        Clear();
        return false;
    }
    return true;
}

bool clImage::LoadBitmapFile(const char* path)
{
    if (path == nullptr)
        return false;
    // The old pixels go before the file is opened, so a missing file also costs the present
    // picture.
    FreeMemory();
    clFile file;
    if (!file.Open(path, fileLimit)) {
        loadError = file.GetError();
        // A missing file gets its own wording; other errors are put in words by FileReadFailure.
        if (loadError == ENOENT)
            ReportFileProblem("Cannot find '%s' file.", path);
        else
            ReportFileProblem(("Unable to load '%s' file: " +
                               platform::FileReadFailure(loadError, fileLimit) + ".")
                                  .c_str(),
                              path);
        return false;
    }
    clMemory* block = file.Read(fileLimit);
    loadError = block == nullptr ? file.GetError() : 0;
    if (block == nullptr) {
        ReportFileProblem("Unable to load '%s' file.", path);
        return false;
    }
    // The block passes to LoadImage, which keeps or frees it, so there is nothing to free here.
    return LoadImage(block);
}

bool clImage::LoadImage(clMemory* block)
{
    if (block == nullptr)
        return false;
    // A null block returns above without a message; only data that was there but could not be
    // decoded is reported.
    if (DecodeImage(block))
        return true;
    ReportInvalidBitmap();
    return false;
}

bool clImage::DecodeImage(clMemory* block)
{
    if (block == nullptr)
        return false;
    // The caller may pass the block this image already owns. Letting go of it first keeps Clear
    // from freeing the bytes about to be decoded.
    if (memory.get() == block)
        (void)memory.release();
    Clear();
    // Owned from here on, so the block is freed on failure, or when ReadBitmap swaps in a
    // converted one.
    memory.reset(block);
    // ReadBitmap sets the pixels and sizes only after its last check, so on failure the image is
    // still cleared and only the block has to go.
    if (!ReadBitmap(block)) {
        memory.reset();
        return false;
    }
    return true;
}

// Reads the bitmap file held in the block. Every size the file states is checked against the
// block before it is used: a file that lies about its sizes is refused.
bool clImage::ReadBitmap(clMemory* block)
{
    const auto* b = static_cast<const std::uint8_t*>(block->GetData());
    const std::uint64_t size = block->GetSize();
    // 54 bytes are the 14-byte file header and the 40-byte info header, which hold every field
    // read below.
    if (b == nullptr || size < 54)
        return false;
    // Kept in 64 bits, so that the sum in the size check below cannot wrap round.
    const std::uint64_t offset = ReadLE32(b + 10);
    const auto w = static_cast<std::int32_t>(ReadLE32(b + 18));
    const auto h = static_cast<std::int32_t>(ReadLE32(b + 22));
    const int planes = ReadLE16(b + 26);
    const int depth = ReadLE16(b + 28);
    const std::uint32_t compression = ReadLE32(b + 30);
    // Rows stored top down (a negative height) and compressed data are not read.
    if (!SizeAllowed(w, h) || planes != 1 || (compression != 0 && compression != 3))
        return false;
    const std::uint64_t rowLength = RowLength(depth, std::uint64_t(w));
    if (rowLength == 0)
        return false;
    // Example: 3 x 2 pixels at depth 24 have rows of 9 bytes and a stride of 12. With offset 54
    // the file needs 54 + 12 + 9 = 75 bytes, not 78.
    const std::uint64_t stride = Padded(rowLength);
    // The last row may come without its padding.
    if (offset + stride * (std::uint64_t(h) - 1) + rowLength > size)
        return false;

    if (depth == 32) {
        // Depth 32 needs no conversion: the pixels stay inside the file's block and are rearranged
        // there, with the fourth byte kept as alpha.
        pixels = const_cast<std::uint8_t*>(b) + offset;
    } else {
        // Zeroed, so that entries beyond the end of a short file come out black. At depth 1 or 4
        // the copy may run on into pixel data, but the indexes never reach those entries.
        std::uint8_t palette[256 * 4] = {};
        if (depth <= 8)
            std::memcpy(palette, b + 54, std::min<std::uint64_t>(sizeof palette, size - 54));
        // Room for a header, the pixels and one spare row, like the one CreateImage adds.
        std::unique_ptr<clMemory> converted =
            NewBlock(54 + std::uint64_t(w) * 4 * h + std::uint64_t(w) * 4);
        if (!converted)
            return false;
        auto* out = static_cast<std::uint8_t*>(converted->GetData());
        std::memcpy(out, b, 54);
        const std::uint8_t* in = b + offset;
        std::uint8_t* dest = out + 54;
        // Row by row, so that the last row may lack its padding.
        for (int y = 0; y < h; y++) {
            const std::uint8_t* row = in + stride * std::uint64_t(y);
            std::uint8_t* to = dest + std::uint64_t(w) * 4 * std::uint64_t(y);
            switch (depth) {
                case 1: ConvertRows1(to, row, w, 1, palette); break;
                case 4: ConvertRows4(to, row, w, 1, palette); break;
                case 8: ConvertRows8(to, row, w, 1, palette); break;
                case 16: ConvertRows16(to, row, w, 1); break;
                case 24: ConvertRows24(to, row, w, 1); break;
            }
        }
        // Frees the file's block, so b and in must not be used after this. dest stays valid, as
        // only the ownership moves and not the bytes.
        memory = std::move(converted);
        pixels = dest;
    }
    width = w;
    height = h;
    rowBytes = 4 * w;
    bounds.Set(0, 0, w, h);
    // Both calls work through pixels, width, height and rowBytes, so these must be set first.
    // Blue, green, red, alpha becomes alpha, red, green, blue; then the bottom row moves to the
    // top.
    ReverseBytes();
    FlipRows();
    return true;
}

// --- row converters ----------------------------------------------------------------------------

void clImage::ConvertRows32(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows)
{
    if (dest == nullptr || source == nullptr || rowWidth < 1 || rows < 1)
        return;
    // Four-byte pixels always fill whole 4-byte units, so these rows have no padding. The buffers
    // must not overlap.
    const size_t length = size_t(rowWidth) * 4;
    for (int y = 0; y < rows; y++)
        std::memcpy(dest + length * y, source + length * y, length);
}

void clImage::ConvertRows24(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows)
{
    if (dest == nullptr || source == nullptr || rowWidth < 1 || rows < 1)
        return;
    // Only the source is padded: 3 pixels are read from a 12-byte row and written as 12 bytes with
    // no gap.
    const size_t stride = Padded(std::uint64_t(rowWidth) * 3);
    for (int y = 0; y < rows; y++, source += stride) {
        const std::uint8_t* s = source;
        for (int x = 0; x < rowWidth; x++, s += 3, dest += 4) {
            dest[0] = s[0];
            dest[1] = s[1];
            dest[2] = s[2];
            // Magenta is the transparent colour of 24-bit pictures.
            dest[3] = (s[0] == 255 && s[1] == 0 && s[2] == 255) ? 0 : 255;
        }
    }
}

void clImage::ConvertRows16(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows)
{
    if (dest == nullptr || source == nullptr || rowWidth < 1 || rows < 1)
        return;
    // An odd width leaves two bytes of padding: 3 pixels use 6 bytes of an 8-byte row.
    const size_t stride = Padded(std::uint64_t(rowWidth) * 2);
    for (int y = 0; y < rows; y++, source += stride) {
        for (int x = 0; x < rowWidth; x++, dest += 4) {
            const unsigned v = ReadLE16(source + 2 * x);
            // Five bits per colour, blue lowest, each moved to the top of its byte; the highest
            // bit is ignored. 0x7C00 gives red 248, green 0 and blue 0. The low three bits stay 0,
            // so full white is 248, not 255.
            dest[0] = static_cast<std::uint8_t>((v << 3) & 0xF8);
            dest[1] = static_cast<std::uint8_t>((v >> 2) & 0xF8);
            dest[2] = static_cast<std::uint8_t>((v >> 7) & 0xF8);
            dest[3] = 255;
        }
    }
}

namespace {

// The entry's fourth byte is not alpha and is skipped. The index is not checked, so the palette
// must hold 256, 16 or 2 entries, according to the caller's depth.
void PutEntry(std::uint8_t* dest, const std::uint8_t* palette, unsigned index)
{
    const std::uint8_t* entry = palette + 4 * index;
    dest[0] = entry[0];
    dest[1] = entry[1];
    dest[2] = entry[2];
    dest[3] = 255;
}

} // namespace

void clImage::ConvertRows8(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                           const std::uint8_t* palette)
{
    if (dest == nullptr || source == nullptr || palette == nullptr || rowWidth < 1 || rows < 1)
        return;
    const size_t stride = Padded(std::uint64_t(rowWidth));
    for (int y = 0; y < rows; y++, source += stride)
        for (int x = 0; x < rowWidth; x++, dest += 4)
            PutEntry(dest, palette, source[x]);
}

void clImage::ConvertRows4(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                           const std::uint8_t* palette)
{
    if (dest == nullptr || source == nullptr || palette == nullptr || rowWidth < 1 || rows < 1)
        return;
    const size_t stride = Padded((std::uint64_t(rowWidth) + 1) / 2);
    for (int y = 0; y < rows; y++, source += stride)
        for (int x = 0; x < rowWidth; x++, dest += 4) {
            // The left pixel is in the high half: byte 0x3A gives index 3 for an even x and 10 for
            // the odd x after it.
            const std::uint8_t byte = source[x / 2];
            PutEntry(dest, palette, (x & 1) ? (byte & 0x0F) : (byte >> 4));
        }
}

void clImage::ConvertRows1(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                           const std::uint8_t* palette)
{
    if (dest == nullptr || source == nullptr || palette == nullptr || rowWidth < 1 || rows < 1)
        return;
    // The leftmost pixel is the highest bit: byte 0x80 gives index 1 for x = 0 and index 0 for x =
    // 1 to 7. Pixel 9 is read from byte 1, shifted right by 6.
    const size_t stride = Padded((std::uint64_t(rowWidth) + 7) / 8);
    for (int y = 0; y < rows; y++, source += stride)
        for (int x = 0; x < rowWidth; x++, dest += 4)
            PutEntry(dest, palette, (source[x / 8] >> (7 - x % 8)) & 1);
}

// --- platform image --------------------------------------------------------------------------

platform::PlatformImage* clImage::GetCGImage()
{
    // Made once, so later changes to the pixels do not show in it. An image without pixels gives
    // null. The pointer belongs to this image and dies with ReleaseCGImage.
    if (!mPlatformImage && pixels != nullptr && width > 0 && height > 0)
        mPlatformImage = platform::CreatePlatformImage(pixels, width, height, rowBytes);
    return mPlatformImage.get();
}

platform::PlatformImage* clImage::UpdateCGImage()
{
    ReleaseCGImage();
    return GetCGImage();
}

void clImage::ReleaseCGImage()
{
    // Layers that hold the shown picture keep theirs; this image only forgets it, so the next
    // request makes a new one.
    mPlatformImage.reset();
    mShown.reset();
}

clImage::Shown clImage::GetShownImage(Shown (*share)(const platform::PlatformImage*))
{
    // While some holder is left, all of them share one picture and share is not called again.
    if (Shown shown = mShown.lock())
        return shown;
    // Noted before GetCGImage fills the cache: a platform image made just for this call is dropped
    // below, one that was there before stays. What share returns must therefore not depend on the
    // pointer it was given, which is null for an image without pixels.
    const bool cached = mPlatformImage != nullptr;
    Shown shown = share(GetCGImage());
    if (!cached)
        mPlatformImage.reset();
    mShown = shown;
    return shown;
}

// --- views and copies ------------------------------------------------------------------------

void clImage::SetView(std::uint8_t* viewPixels, int viewWidth, int viewHeight, int viewRowBytes)
{
    // Rows may be longer than the view but not shorter. A bad argument leaves the image as it was.
    // The product is taken in 64 bits so that a huge width cannot overflow.
    if (viewPixels == nullptr || viewWidth < 1 || viewHeight < 1 || viewRowBytes < 1 ||
        std::int64_t(viewRowBytes) < std::int64_t(viewWidth) * 4)
        return;
    // Only the platform image is dropped: a block this image owns stays until the next Clear or
    // FreeMemory. The viewed pixels are borrowed and must outlive their use here.
    ReleaseCGImage();
    pixels = viewPixels;
    width = viewWidth;
    height = viewHeight;
    rowBytes = viewRowBytes;
    bounds.Set(0, 0, viewWidth, viewHeight);
}

void clImage::MakeView(clImage* source, const clFrame& frame)
{
    MakeView(source, frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
}

void clImage::MakeView(clImage* source, int x, int y, int viewWidth, int viewHeight)
{
    // The area must lie wholly inside the source; it is refused, not cut. The sums are 64-bit so
    // that a large x plus a width cannot wrap past the check.
    if (source == nullptr || source->pixels == nullptr || x < 0 || y < 0 || viewWidth < 1 ||
        viewHeight < 1 || std::int64_t(x) + viewWidth > source->width ||
        std::int64_t(y) + viewHeight > source->height)
        return;
    ReleaseCGImage();
    // With a source stride of 40 bytes, a view at (2, 3) starts 3 * 40 + 4 * 2 = 128 bytes in.
    // Keeping the source's stride below makes each step down skip the pixels beside the view.
    pixels = source->PixelAddress(x, y);
    width = viewWidth;
    height = viewHeight;
    rowBytes = source->rowBytes;
    bounds.Set(0, 0, viewWidth, viewHeight);
}

void clImage::CopyFrom(clImage* source, const clFrame& frame)
{
    if (source == nullptr || source->pixels == nullptr)
        return;
    const int x = frame.origin.h, y = frame.origin.v;
    const int w = frame.size.width, h = frame.size.height;
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > source->width || y + h > source->height)
        return;
    if (source == this) {
        // Copy through a separate image: creating this one frees the pixels to be copied.
        clImage part;
        part.CopyFrom(source, frame);
        if (part.pixels == nullptr)
            return;
        // The part now starts at (0, 0), and as it is another image this call takes the ordinary
        // path below.
        CopyFrom(&part, clFrame(0, 0, w, h));
        return;
    }
    // Without memory for a copy this image becomes a view, and then depends on the source's
    // pixels.
    if (!CreateImage(w, h)) {
        MakeView(source, x, y, w, h);
        return;
    }
    // A clRect is given by its edges, not by origin and size as a clFrame is. The null clip leaves
    // this image's bounds as the limit.
    const clRect area(x, y, x + w, y + h);
    Draw(source, 0, 0, &area, nullptr);
}

// No pixels, no size.
void clImage::Clear()
{
    // FreeMemory alone leaves the size fields as they were, so they are zeroed here.
    FreeMemory();
    width = height = rowBytes = 0;
    bounds = clFrame();
}

void clImage::FreeMemory()
{
    // The platform image was made from these pixels, so it goes with them. Views of this image
    // must not be used afterwards.
    ReleaseCGImage();
    memory.reset();
    pixels = nullptr;
}

// --- pixel operations ------------------------------------------------------------------------

bool clImage::RectInside(const clFrame& frame, int& x, int& y, int& w, int& h) const
{
    if (pixels == nullptr || frame.size.width < 1 || frame.size.height < 1)
        return false;
    // Example: a frame at (-5, 2) of 20 x 10 on a 10 x 8 image gives left 0, right 10, top 2 and
    // bottom 8, so x = 0, y = 2, w = 10, h = 6. The outputs are written only when something is
    // left.
    const int left = std::max(0, int(frame.origin.h));
    const int top = std::max(0, int(frame.origin.v));
    const int right = std::min(width, frame.origin.h + frame.size.width);
    const int bottom = std::min(height, frame.origin.v + frame.size.height);
    if (left >= right || top >= bottom)
        return false;
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    return true;
}

namespace {

// Calls op with the address of each pixel's alpha byte. Nothing is checked here, so the area must
// already lie inside the image. Each row's address is worked out anew because a view's rows need
// not be adjacent.
template <typename Op>
void ForEachPixel(clImage& image, int x, int y, int w, int h, Op op)
{
    for (int row = y; row < y + h; row++) {
        std::uint8_t* p = image.PixelAddress(x, row);
        for (int i = 0; i < w; i++, p += 4)
            op(p);
    }
}

} // namespace

void clImage::Fill(std::uint32_t colour) { FillRect(colour, clFrame(0, 0, width, height)); }

void clImage::FillRect(std::uint32_t colour, const clFrame& frame)
{
    int x, y, w, h;
    if (!RectInside(frame, x, y, w, h))
        return;
    // The narrowing keeps the low 8 bits of each shift: 0x336699 gives 0x33, 0x66 and 0x99, and
    // bits above the red are ignored.
    const std::uint8_t r = colour >> 16, g = colour >> 8, b = colour;
    ForEachPixel(*this, x, y, w, h, [=](std::uint8_t* p) {
        p[0] = 255;
        p[1] = r;
        p[2] = g;
        p[3] = b;
    });
}

void clImage::FillGradient(std::uint32_t colour, int rows)
{
    if (rows < 1 || rows > height || pixels == nullptr)
        return;
    // One row would make the divisor rows - 1 zero, so the whole image gets the plain colour
    // instead.
    if (rows == 1) {
        Fill(colour);
        return;
    }
    const int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    for (int i = 0; i < rows; i++) {
        // Counts down, so the full colour is in the top row and black in the last one. A red of
        // 200 over 5 rows gives 200, 150, 100, 50, 0. Rows below are not touched.
        const int f = rows - 1 - i;
        const std::uint8_t cr = static_cast<std::uint8_t>(r * f / (rows - 1));
        const std::uint8_t cg = static_cast<std::uint8_t>(g * f / (rows - 1));
        const std::uint8_t cb = static_cast<std::uint8_t>(b * f / (rows - 1));
        ForEachPixel(*this, 0, i, width, 1, [=](std::uint8_t* p) {
            p[0] = 255;
            p[1] = cr;
            p[2] = cg;
            p[3] = cb;
        });
    }
}

void clImage::SetAlpha(std::uint8_t alpha) { SetAlphaRect(alpha, clFrame(0, 0, width, height)); }

// Alpha is straight, not multiplied into the colours, so the colour bytes can stay as they are.
void clImage::SetAlphaRect(std::uint8_t alpha, const clFrame& frame)
{
    int x, y, w, h;
    if (RectInside(frame, x, y, w, h))
        ForEachPixel(*this, x, y, w, h, [=](std::uint8_t* p) { p[0] = alpha; });
}

void clImage::SetColor(std::uint32_t colour, int level)
{
    SetColorRect(colour, level, clFrame(0, 0, width, height));
}

void clImage::SetColorRect(std::uint32_t colour, int level, const clFrame& frame)
{
    int x, y, w, h;
    if (!RectInside(frame, x, y, w, h))
        return;
    // Keeps the scaled alpha within a byte.
    level = std::clamp(level, 0, 255);
    const std::uint8_t r = colour >> 16, g = colour >> 8, b = colour;
    ForEachPixel(*this, x, y, w, h, [=](std::uint8_t* p) {
        // The picture keeps its shape in a single colour: level 255 leaves alpha unchanged, 0
        // makes it transparent, and 128 turns 200 into 200 * 128 / 255 = 100.
        p[0] = static_cast<std::uint8_t>(p[0] * level / 255);
        p[1] = r;
        p[2] = g;
        p[3] = b;
    });
}

// Calling it twice restores the pixels.
void clImage::ReverseBytes()
{
    if (pixels == nullptr)
        return;
    ForEachPixel(*this, 0, 0, width, height, [](std::uint8_t* p) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    });
}

void clImage::FlipRows()
{
    if (pixels == nullptr)
        return;
    // The visible width, not the stride, so flipping a view leaves the pixels beside it alone.
    const size_t length = size_t(width) * 4;
    // Stops at half the height, as going on would swap the rows back. With 5 rows, 0 and 4 then 1
    // and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; y++)
        std::swap_ranges(PixelAddress(0, y), PixelAddress(0, y) + length,
                         PixelAddress(0, height - 1 - y));
}
