// Picture records, the library header and the split into part files.
#include "tools/picturelib/LibraryWriter.h"

#include <algorithm>
#include <filesystem>

#include "image/PictureCodec.h"
#include "tools/common/Files.h"
#include "tools/picturelib/JpegEncoder.h"
#include "tools/picturelib/RunLengthEncoder.h"

namespace korvane::picturelib {

namespace {

// Fully transparent pixels take the colour of their nearest visible neighbour along the row (or the row
// above), so JPEG's smoothing does not pull dark fringes into the visible edge.
std::vector<uint32_t> bleedColours(const art::Picture& p) {
    std::vector<uint32_t> out = p.argb;
    for (int y = 0; y < p.height; ++y) {
        // Rows are stored one after another, so row y starts at y * width.
        uint32_t* row = out.data() + static_cast<size_t>(y) * p.width;
        // `last` is the x of the most recent visible pixel in this row, or -1 if there is none
        // yet.
        int last = -1;
        for (int x = 0; x < p.width; ++x) {
            if (alphaLevel(row[x]) != 0) {
                for (int fill = last + 1; fill < x; ++fill) {
                    // A gap between two visible pixels is split by distance, and ties go to the
                    // right. For example, with last = 2 and x = 6, pixel 3 copies pixel 2, while
                    // pixels 4 and 5 copy pixel 6.
                    row[fill] = last >= 0 && fill - last < x - fill ? row[last] : row[x];
                }
                last = x;
            }
        }
        // Transparent pixels after the last visible one copy it. This does nothing when the row
        // has no visible pixel.
        for (int fill = last + 1; fill < p.width && last >= 0; ++fill) row[fill] = row[last];
        // A wholly transparent row copies the row above, which has already been filled. A
        // transparent row 0 stays as it is.
        if (last < 0 && y > 0) std::copy(row - p.width, row, row);
    }
    return out;
}

// The record starts with base-128 numbers: type, width, height, hot spot x and hot spot y. JPEG
// records add the alpha mask length. The data follows. `dataSize` counts only the data.
Record numbersThenData(const art::Picture& p, int type, const std::vector<uint8_t>& data, int alphaLength) {
    Record record;
    record.name = p.name;
    for (int v : {type, p.width, p.height, p.hotX, p.hotY}) appendNumber(record.bytes, static_cast<uint32_t>(v));
    if (type == 'j') appendNumber(record.bytes, static_cast<uint32_t>(alphaLength));
    record.bytes.insert(record.bytes.end(), data.begin(), data.end());
    record.dataSize = static_cast<int>(data.size());
    return record;
}

Record runLengthRecord(const art::Picture& p) {
    RunLengthPicture encoded = encodeRunLength(p.argb.data(), p.width, p.height);
    // An empty picture counts as opaque, because all_of is true on an empty range.
    const bool opaque = std::all_of(encoded.expected.begin(), encoded.expected.end(),
                                    [](uint32_t v) { return (v >> 28) == 15; });
    Record record = numbersThenData(p, opaque ? 'o' : 'r', encoded.bytes, 0);
    // The exact decoded pixels are kept so that checkLibrary can compare against them.
    record.expected = std::move(encoded.expected);
    return record;
}

}  // namespace

std::vector<Record> makeRecords(const std::vector<art::Picture>& pictures, std::string& error) {
    std::vector<Record> records;
    std::vector<uint8_t> headers;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const art::Picture& p = pictures[i];
        // A run-length picture at index 0 is refused, because record 0 has to supply the JPEG
        // headers that later JPEG records rely on.
        if (p.runLength) {
            if (i == 0) {
                error = "picture 0 must be a JPEG record: its headers are shared";
                return {};
            }
            records.push_back(runLengthRecord(p));
            continue;
        }
        // The colours are bled before encoding, but the mask below is built from the original
        // alpha, so the bled colours never show.
        std::vector<uint8_t> stream = encodeJpeg(bleedColours(p).data(), p.width, p.height);
        if (i == 0) headers = stream;
        if (!sharesHeaders(headers, stream)) {
            error = "JPEG headers of picture " + std::to_string(i) + " (" + p.name + ") differ from picture 0's";
            return {};
        }
        // Record 0 keeps its whole stream. Later JPEG records drop the shared header bytes.
        if (i > 0) stream.erase(stream.begin(), stream.begin() + kSharedJpegHeader);
        const std::vector<uint8_t> mask = encodeAlphaMask(p.argb.data(), p.width * p.height);
        stream.insert(stream.end(), mask.begin(), mask.end());
        // The mask length is stored so that the reader can split the stream from the mask. It is 0
        // when the picture is fully opaque.
        records.push_back(numbersThenData(p, 'j', stream, static_cast<int>(mask.size())));
    }
    return records;
}

std::vector<uint8_t> makeLibrary(const std::vector<Record>& records) {
    std::vector<uint8_t> out;
    int largest = 0;
    for (const Record& r : records) largest = std::max(largest, r.dataSize);
    appendNumber(out, static_cast<uint32_t>(records.size()));
    // The buffer size is the shared headers plus the largest record data. For example, a largest
    // dataSize of 5000 gives kSharedJpegHeader + 5000.
    appendNumber(out, static_cast<uint32_t>(kSharedJpegHeader + largest));
    for (const Record& r : records) {
        appendNumber(out, static_cast<uint32_t>(r.bytes.size()));
        // Each name gets a single length byte, so names longer than 255 bytes are cut.
        const size_t length = std::min<size_t>(r.name.size(), 255);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), r.name.begin(), r.name.begin() + static_cast<ptrdiff_t>(length));
    }
    // The record bytes follow the whole index, in the same order as the index entries.
    for (const Record& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    return out;
}

bool writeParts(const std::vector<uint8_t>& stream, const std::string& directory, const std::string& name) {
    // The part count is rounded up. For example, 70000 bytes give 3 parts of 32768, 32768 and 4464
    // bytes. An empty stream gives no parts.
    const size_t parts = (stream.size() + kPartSize - 1) / kPartSize;
    for (size_t k = 0; k < parts; ++k) {
        const std::string path = directory + "/" + name + std::to_string(k) + ".bin";
        const size_t begin = k * kPartSize;
        const size_t size = std::min<size_t>(kPartSize, stream.size() - begin);
        // Writing stops at the first failure; parts already written stay on disk.
        if (!tools::writeBytes(path, stream.data() + begin, size)) return false;
    }
    std::error_code ignored;
    size_t stale = parts;
    while (std::filesystem::remove(directory + "/" + name + std::to_string(stale) + ".bin", ignored)) ++stale;
    return true;
}

}  // namespace korvane::picturelib
