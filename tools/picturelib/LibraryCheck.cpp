// The builder's read-back: every picture decoded by Vilib and compared with its source.
#include "tools/picturelib/LibraryCheck.h"

#include <cstdlib>

#include "image/Vilib.h"
#include "tools/picturelib/RunLengthEncoder.h"

namespace korvane::picturelib {

namespace {

// Mean absolute channel difference a JPEG record may show against its source.
constexpr double kJpegTolerance = 8.0;

// Source colour as the alpha mask leaves it: premultiplied by level / 16, or kept when opaque.
uint32_t maskedColour(uint32_t argb) {
    const int level = alphaLevel(argb);
    if (level == 15) return argb & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) out |= (((argb >> shift) & 0xFF) * level >> 4) << shift;
    return out;
}

// The decoded pixel array is indexed by the same position as `record.expected`; checkPicture has
// already confirmed that width and height match, so both hold width * height pixels.
std::string checkRunLength(const Vpicture& decoded, const Record& record) {
    for (size_t i = 0; i < record.expected.size(); ++i) {
        const auto got = static_cast<uint32_t>(decoded.m_pixels[static_cast<int32_t>(i)]);
        const uint32_t want = record.expected[i];
        // Expected values are level << 28 | colour, so bits 24..27 are zero and are masked out of
        // the decoded value. A pixel expected at level 0 only needs a decoded level of 0; its
        // colour is ignored.
        const bool same = (want >> 28) == 0 ? (got >> 28) == 0 : (got & 0xF0FFFFFF) == want;
        if (!same) return "pixel " + std::to_string(i) + " decodes differently";
    }
    return {};
}

// Alpha must match exactly, pixel by pixel. Colour is judged by the mean over all pixels and all
// three channels. For example, 100 pixels with a summed difference of 2400 give 2400 / 300 = 8,
// which still passes.
std::string checkJpeg(const Vpicture& decoded, const art::Picture& source) {
    double difference = 0;
    for (size_t i = 0; i < source.argb.size(); ++i) {
        const auto got = static_cast<uint32_t>(decoded.m_pixels[static_cast<int32_t>(i)]);
        if (static_cast<int>(got >> 28) != alphaLevel(source.argb[i])) return "alpha of pixel " + std::to_string(i);
        // The comparison uses the source colour after alpha masking, not the raw colour, because
        // the decoder applies the mask to the JPEG colours.
        const uint32_t want = maskedColour(source.argb[i]);
        for (int shift = 0; shift <= 16; shift += 8) {
            difference += std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF));
        }
    }
    const double mean = difference / (3.0 * static_cast<double>(source.argb.size()));
    return mean <= kJpegTolerance ? std::string() : "colours differ by " + std::to_string(mean) + " on average";
}

// Size and hot spot are checked first, so the pixel loops never read outside the decoded picture.
// The name must also look up back to this same index.
std::string checkPicture(Vilib& library, int index, const art::Picture& source, const Record& record) {
    Ref<Vpicture> decoded = library.getPicture(index);
    if (!decoded || decoded->m_width != source.width || decoded->m_height != source.height ||
        decoded->m_hotX != source.hotX || decoded->m_hotY != source.hotY) {
        return "size or hot spot";
    }
    if (library.indexOf(source.name.c_str()) != index) return "name";
    return source.runLength ? checkRunLength(*decoded, record) : checkJpeg(*decoded, source);
}

}  // namespace

// `records` must run parallel to `pictures`, with at least as many entries. The count is checked
// before any index is read. Only the first problem is reported, prefixed with its index and name.
std::string checkLibrary(const char* name, const std::vector<art::Picture>& pictures,
                         const std::vector<Record>& records) {
    Ref<Vilib> library = make<Vilib>(nullptr, name);
    if (library->count() != static_cast<int32_t>(pictures.size())) return "picture count";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string problem = checkPicture(*library, static_cast<int>(i), pictures[i], records[i]);
        if (!problem.empty()) return "picture " + std::to_string(i) + " (" + pictures[i].name + "): " + problem;
    }
    return {};
}

}  // namespace korvane::picturelib
