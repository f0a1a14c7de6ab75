/*
 * Reads the description, format level and picture sizes of a card-set package, and checks that
 * each set's bitmap could be loaded, without decoding a pixel. Read opens the package and runs the
 * steps over one shared chunk reader, whose position each step moves: a chunk is found first, then
 * its numbers are read in stored order, then the bitmap header. A step that fails throws a string
 * literal, often after putting a reason in the error text. Read catches it, settles the message
 * and empties the record, so a caller sees either a complete record or none of it.
 */
#include "catalogue/kovCardSetInfo.h"

#include <cstring>
#include <memory>

#include "library/clChunk.h"
#include "library/clImage.h"
#include "library/clMemory.h"
#include "library/clPackage.h"
#include "platform/FileRead.h"

namespace {

constexpr uint32_t kDescTag = PackageTag("DESC");
constexpr uint32_t kLevelTag = PackageTag("LEVL");
constexpr uint32_t kTypeTag = PackageTag("TYPE");
constexpr uint32_t kCardTag = PackageTag("CARD");
constexpr uint32_t kBackTag = PackageTag("BACK");
constexpr uint32_t kSymbolTag = PackageTag("SYMB");

constexpr int64_t kMaxSize = 32767; // positions and sizes are 16-bit values

// Builds the value byte by byte, so neither the alignment of the buffer nor the byte order of the
// machine matters: 36 00 00 00 in hex gives 54. Each byte is widened before its shift, since
// shifting a high top byte as an int would run into the sign bit.
uint32_t LE32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The bytes of one stored row of a bitmap of the depth, before padding; 0 for a depth the
// bitmap reader does not know.
uint64_t RowLength(int depth, uint64_t width)
{
    // Depths below 8 round up to whole bytes: 10 pixels of 1 bit take 2 bytes, and 5 pixels of 4
    // bits take 3.
    switch (depth) {
        case 1: return (width + 7) / 8;
        case 4: return (width + 1) / 2;
        case 8: return width;
        case 16: return width * 2;
        case 24: return width * 3;
        case 32: return width * 4;
        default: return 0;
    }
}

} // namespace

// The error text is left alone, because Read calls this after a failure and the caller still needs
// the reason.
void kovCardSetInfo::Clear()
{
    hasText = false;
    path.clear();
    description.clear();
    cardCount = backCount = symbolCount = 0;
    cardWidths.clear();
    cardHeights.clear();
    backWidths.clear();
    backHeights.clear();
    symbolWidths.clear();
    symbolHeights.clear();
    level = 0;
}

bool kovCardSetInfo::Read(const char* file)
{
    if (file == nullptr)
        return false;
    clChunk package;
    // Nothing but the error text has changed up to here, so a file that does not open leaves an
    // earlier record in place.
    if (!package.Open(file)) {
        error = package.GetError() != 0
                    ? platform::FileReadFailure(package.GetError(), clFileLimit::kCardSet)
                    : "it is not a card-set package";
        return false;
    }
    // Emptied before the steps run: the handler below takes a non-empty text as the reason a step
    // has given and only otherwise builds one from the thrown name.
    error.clear();
    path = file;
    hasText = true;
    try {
        ReadDescription(package, file);
        level = 0;
        // A missing chunk leaves the level at 0, which the next test refuses. A chunk that is
        // there but cannot be read throws without a reason, so the message names the failed call.
        if (package.FindChunk(kLevelTag, 0) && !package.ReadNumber(&level))
            throw "clChunk::ReadNumber";
        if (level != kLevel) {
            error = "its format level is not 1000";
            throw "kovCardSetInfo::ReadLevel";
        }
        // The type is read only to refuse a file whose TYPE chunk is damaged; its value is not
        // kept in this record.
        int32_t type = 0;
        if (!ReadType(package, type)) {
            error = "its type cannot be read";
            throw "kovCardSetInfo::ReadType";
        }
        ReadCards(package);
        ReadBacks(package);
        ReadSymbols(package);
    } catch (const char* failure) {
        // A read the system refused is told as such, not as damage.
        if (package.GetError() != 0)
            error = platform::FileReadFailure(package.GetError(), clFileLimit::kCardSet);
        else if (error.empty())
            error = std::string("it cannot be read (") + failure + ")";
        Clear();
        package.Close();
        return false;
    }
    package.Close();
    return true;
}

void kovCardSetInfo::ReadDescription(clChunk& package, const char* file)
{
    if (file == nullptr)
        throw "kovCardSetInfo::ReadDescription";
    description.clear();
    // The path stands in when there is no DESC chunk, so "/sets/Oak.cards" is described as
    // "Oak.cards".
    std::string text = file;
    if (package.FindChunk(kDescTag, 0)) {
        // The block belongs to this function, and the unique_ptr releases it on every way out.
        std::unique_ptr<clMemory> block(package.ReadBlock());
        if (!block) {
            error = "its description is empty";
            throw "clFile::AllocChunk";
        }
        // The text ends at its NUL, or at the end of the chunk when it has none.
        const char* data = block->GetText();
        text.assign(data, strnlen(data, block->GetSize()));
    }
    // The cut applies to a stored description as well as to a path: "Sets/Oak" becomes "Oak". Text
    // that ends in a slash gives an empty description.
    const size_t slash = text.rfind('/');
    description = slash == std::string::npos ? text : text.substr(slash + 1);
}

void kovCardSetInfo::ReadCards(clChunk& package)
{
    // A face set is refused below 56 pictures; back and symbol sets need only one.
    ReadSets(package, kCardTag, 56, "face set", cardCount, cardWidths, cardHeights);
}

void kovCardSetInfo::ReadBacks(clChunk& package)
{
    ReadSets(package, kBackTag, 1, "back set", backCount, backWidths, backHeights);
}

void kovCardSetInfo::ReadSymbols(clChunk& package)
{
    ReadSets(package, kSymbolTag, 1, "symbol set", symbolCount, symbolWidths, symbolHeights);
}

// Reads all sets of one kind into a count and two vectors that share the set's index. One bad set
// throws and so refuses the whole file.
void kovCardSetInfo::ReadSets(clChunk& package, uint32_t tag, int64_t minimum, const char* name,
                              uint32_t& count, std::vector<int64_t>& widths,
                              std::vector<int64_t>& heights)
{
    widths.clear();
    heights.clear();
    const int sets = package.CountChunks(tag);
    count = static_cast<uint32_t>(sets);
    // A file with no set of this kind is accepted, with a count of 0 and empty vectors.
    if (sets == 0)
        return;
    widths.resize(count);
    heights.resize(count);
    for (int i = 0; i < sets; i++) {
        if (!package.LocateChunk(tag, i))
            throw "clChunk::LocateChunk";
        kovCardSetRecord record;
        std::string reason;
        bool good = ReadSetRecord(package, minimum, record, reason) == RecordCheck::Good;
        if (good) {
            // The bitmap is checked from its header alone: the list decodes no picture.
            unsigned char header[kBitmapHeader];
            // Taken before the header is read, because the size must cover the whole bitmap and
            // reading moves the position on.
            const uint64_t size = package.GetRemaining();
            // A failed read is passed on as null, which CheckBitmap reports as a missing bitmap.
            good = CheckBitmap(package.Read(header, kBitmapHeader) ? header : nullptr, size, record,
                               reason);
        }
        widths[size_t(i)] = record.width;
        heights[size_t(i)] = record.height;
        if (!good) {
            // Sets are numbered from 0 in the message, as in "back set 0: its bitmap is cut
            // short".
            error = std::string(name) + " " + std::to_string(i) + ": " + reason;
            throw "kovCardSetInfo::CheckSet";
        }
    }
}

bool kovCardSetInfo::ReadType(clChunk& package, int32_t& type)
{
    type = 0;
    if (!package.FindChunk(kTypeTag, 0))
        return true;
    int64_t value = 0;
    if (!package.ReadNumber(&value))
        return false;
    type = static_cast<int32_t>(value);
    return true;
}

kovCardSetInfo::RecordCheck kovCardSetInfo::ReadSetRecord(clChunk& package, int64_t minimum,
                                                          kovCardSetRecord& record,
                                                          std::string& reason)
{
    // The caller may reuse a record, so old positions go first. The record's type is not set here;
    // it comes from ReadType.
    record.positions.clear();
    if (!package.ReadNumber(&record.count) || !package.ReadNumber(&record.width) ||
        !package.ReadNumber(&record.height)) {
        reason = "its header is cut short";
        return RecordCheck::CutShort;
    }
    const int64_t count = record.count, width = record.width, height = record.height;
    if (count < minimum) {
        reason = "it holds " + std::to_string(count) + " pictures, fewer than " +
                 std::to_string(minimum);
        return RecordCheck::Refused;
    }
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        reason = "its picture size " + std::to_string(width) + " x " + std::to_string(height) +
                 " is out of range";
        return RecordCheck::Refused;
    }
    // Every position takes 8 bytes and a bitmap header follows them: a count the chunk cannot
    // hold is refused before anything is allocated for it.
    const uint64_t room = package.GetRemaining();
    // The first test keeps the unsigned subtraction from wrapping. With 502 bytes left, (502 - 54)
    // / 8 allows 56 positions, and a count of 57 is refused.
    if (room < kBitmapHeader || uint64_t(count) > (room - kBitmapHeader) / 8) {
        reason = "its " + std::to_string(count) + " positions do not fit the chunk";
        return RecordCheck::CutShort;
    }
    // Must follow the checks above: each side is at most 32767 and the count is bounded by the
    // chunk's length, which keeps this product from overflowing for any chunk below 64 GiB.
    if (count * width * height > clImage::kMaxPixels) {
        reason = "its pictures are too large";
        return RecordCheck::Refused;
    }
    record.positions.resize(size_t(count) * 2);
    for (int64_t& v : record.positions)
        if (!package.ReadNumber(&v)) {
            // A half-read list is dropped, so a caller never finds positions whose tail is still
            // zero.
            record.positions.clear();
            reason = "its positions are cut short";
            return RecordCheck::CutShort;
        }
    return RecordCheck::Good;
}

bool kovCardSetInfo::CheckBitmap(const unsigned char* header, uint64_t size,
                                 const kovCardSetRecord& record, std::string& reason)
{
    if (header == nullptr || size < kBitmapHeader || header[0] != 'B' || header[1] != 'M') {
        reason = "its bitmap is missing";
        return false;
    }
    const uint64_t offset = LE32(header + 10);
    // Width and height are read as signed values, so a bitmap stored top-down, which has a
    // negative height, is refused below.
    const auto bitmapWidth = static_cast<int32_t>(LE32(header + 18));
    const auto bitmapHeight = static_cast<int32_t>(LE32(header + 22));
    const int planes = header[26] | header[27] << 8;
    const int depth = header[28] | header[29] << 8;
    const uint32_t compression = LE32(header + 30);
    // A width below 1 is passed as 0, since converting it to unsigned would give a huge row
    // length.
    const uint64_t rowLength = RowLength(depth, bitmapWidth > 0 ? uint64_t(bitmapWidth) : 0);
    // Only compression 0 and 3 pass: both store rows at full length, which the size calculation
    // below relies on. The area is multiplied in 64 bits because two 32-bit sides could overflow.
    if (bitmapWidth < 1 || bitmapHeight < 1 || bitmapWidth > clImage::kMaxSide ||
        bitmapHeight > clImage::kMaxSide ||
        int64_t(bitmapWidth) * bitmapHeight > clImage::kMaxPixels || planes != 1 ||
        (compression != 0 && compression != 3) || rowLength == 0) {
        reason = "its bitmap cannot be read";
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits take 30 bytes, stored as 32.
    const uint64_t stride = (rowLength + 3) / 4 * 4;
    // The last row may lack its padding. Five such rows at offset 54 need 54 + 4 * 32 + 30 = 212
    // bytes.
    if (offset + stride * (uint64_t(bitmapHeight) - 1) + rowLength > size) {
        reason = "its bitmap is cut short";
        return false;
    }
    const size_t count = record.positions.size() / 2;
    for (size_t i = 0; i < count; i++) {
        const int64_t x = record.positions[2 * i];
        const int64_t y = record.positions[2 * i + 1];
        // A picture may touch the right and bottom edges: one 80 wide fits a bitmap 100 wide at x
        // = 20, but not at x = 21.
        if (x < 0 || y < 0 || x + record.width > bitmapWidth || y + record.height > bitmapHeight) {
            reason = "picture " + std::to_string(i) + " lies outside the bitmap";
            return false;
        }
    }
    return true;
}

bool kovCardSetInfo::GetSize(uint32_t i, uint32_t count, const std::vector<int64_t>& widths,
                             const std::vector<int64_t>& heights, uint32_t& width, uint32_t& height)
{
    // The vectors are checked besides the count, so an index is never used beyond either of them.
    if (i >= count || i >= widths.size() || i >= heights.size())
        return false;
    if (widths[i] < 1 || heights[i] < 1)
        return false;
    width = static_cast<uint32_t>(widths[i]);
    height = static_cast<uint32_t>(heights[i]);
    return true;
}

bool kovCardSetInfo::GetCardSize(uint32_t i, uint32_t& width, uint32_t& height) const
{
    return GetSize(i, cardCount, cardWidths, cardHeights, width, height);
}

bool kovCardSetInfo::GetBackSize(uint32_t i, uint32_t& width, uint32_t& height) const
{
    return GetSize(i, backCount, backWidths, backHeights, width, height);
}

bool kovCardSetInfo::GetSymbolSize(uint32_t i, uint32_t& width, uint32_t& height) const
{
    return GetSize(i, symbolCount, symbolWidths, symbolHeights, width, height);
}
