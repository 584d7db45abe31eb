// Picture drawing in pixels per second (plain copy, scaled with alpha, sparse run-length) and JPEG decoding.
#include <benchmark/benchmark.h>

#include <vector>

#include "image/JpegDecoder.h"
#include "image/PictureCodec.h"
#include "image/Vilib.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"

namespace korvane {
namespace {

// 1.0 in 15-bit fixed point, used for both scale and alpha; drawTiles shifts by 15 to turn a scale
// into pixels.
constexpr int32_t kOne = 0x8000;
constexpr int32_t kFrameW = 240;
constexpr int32_t kFrameH = 320;
constexpr int32_t kSide = 64;

Ref<Vpicture> opaquePicture() {
    Ref<Vpicture> p = make<Vpicture>();
    p->m_width = p->m_height = kSide;
    p->m_opaque = 1;
    p->m_pixels = allocInt(kSide * kSide);
    // The top byte is fully set; the low 24 bits come from the shifted product, so neighbouring
    // pixels differ.
    for (int32_t i = 0; i < kSide * kSide; ++i) p->m_pixels[i] = static_cast<int32_t>(0xFF000000u | (i * 2654435761u >> 8));
    return p;
}

// Each row: 56 transparent pixels, then 8 opaque ones, laid out as the run-length decoder leaves them.
Ref<Vpicture> sparsePicture() {
    Ref<Vpicture> p = make<Vpicture>();
    p->m_width = p->m_height = kSide;
    p->m_pixels = allocInt(kSide * kSide);
    auto* pixels = reinterpret_cast<uint32_t*>(p->m_pixels.data());
    for (int32_t y = 0; y < kSide; ++y) {
        uint32_t* row = pixels + y * kSide;
        // The eight colour values are written before closeOpaqueRun is called on them.
        writeTransparentRun(row, 56);
        for (int32_t x = 56; x < kSide; ++x) row[x] = 0x00C08040u;
        closeOpaqueRun(row + 56, 8);
    }
    return p;
}

void drawTiles(benchmark::State& state, Vpicture& picture, int32_t scale, int32_t alpha) {
    std::vector<uint32_t> frame(kFrameW * kFrameH, 0xFF000000u);
    // The product is taken in 64 bits before the shift. At kOne this gives 64 pixels; at 1.5 x
    // kOne it gives 96.
    const int32_t drawn = static_cast<int32_t>(static_cast<int64_t>(kSide) * scale >> 15);
    int64_t pixels = 0;
    for (auto _ : state) {
        // Only whole tiles fit. At 64 pixels that is 3 x 5 tiles, 61440 pixels per iteration. At
        // 96 pixels it is 2 x 3 tiles, 55296 pixels. Uncovered edge strips are not counted.
        for (int32_t y = 0; y + drawn <= kFrameH; y += drawn) {
            for (int32_t x = 0; x + drawn <= kFrameW; x += drawn) {
                picture.blit(frame.data(), kFrameW, kFrameH, x, y, x + drawn, y + drawn, x << 15, y << 15, scale, 0, alpha);
                pixels += drawn * drawn;
            }
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(pixels);
}

void BM_blitOpaqueCopy(benchmark::State& state) {
    Ref<Vpicture> p = opaquePicture();
    drawTiles(state, *p, kOne, kOne);
}
BENCHMARK(BM_blitOpaqueCopy);

void BM_blitScaledWithAlpha(benchmark::State& state) {
    Ref<Vpicture> p = opaquePicture();
    // Half again as large, at half alpha.
    drawTiles(state, *p, kOne * 3 / 2, kOne / 2);
}
BENCHMARK(BM_blitScaledWithAlpha);

void BM_blitSparseRunLength(benchmark::State& state) {
    Ref<Vpicture> p = sparsePicture();
    drawTiles(state, *p, kOne, kOne);
}
BENCHMARK(BM_blitSparseRunLength);

// Decodes picture 1 of the built library "app" (a 64 x 64 ground texture) from the library's buffer,
// where its record sits behind the shared headers.
void BM_jpegDecodeTexture(benchmark::State& state) {
    DirectoryHost dataHost(KORVANE_DATA_DIR);
    setHost(&dataHost);
    resetRuntime();
    Ref<Vilib> library = make<Vilib>(nullptr, "app");
    Ref<Vpicture> texture = library->getPicture(1);
    // Any other kind or size of record skips the run and clears the host first.
    if (!texture || texture->m_width != kSide || texture->m_height != kSide || texture->m_type != 'j') {
        state.SkipWithError("build the data first: picture 1 of app must be a 64 x 64 JPEG record");
        setHost(nullptr);
        return;
    }
    // Spans the shared header plus record 1's bytes, measured from the buffer's start.
    const int32_t length = kSharedJpegHeader + library->m_offsets[2] - library->m_offsets[1];
    std::vector<uint32_t> out(kSide * kSide);
    for (auto _ : state) {
        benchmark::DoNotOptimize(jpegDecode(library->m_buffer.data(), length, kSide, kSide, out.data()));
    }
    // One decoded picture per iteration.
    state.SetItemsProcessed(state.iterations());
    // The library is released before the host is cleared.
    library = nullptr;
    setHost(nullptr);
}
BENCHMARK(BM_jpegDecodeTexture);

}  // namespace
}  // namespace korvane
