// Reader of the shape file subset the map is stored in (uncompressed, "FWS"): filled shapes are cut
// into straight segments with their fill styles and fed to a polygon edge table; the rest is skipped.
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"
#include "runtime/InputStream.h"
#include "vector/Vpolyn.h"

namespace korvane {

class Vswf : public V {
public:
    Vswf();
    ~Vswf() override;

    virtual int32_t segmentDistance2(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by);
    virtual int32_t readUI8();
    virtual int32_t readBits(int32_t n);
    virtual int32_t readColour(int32_t version);
    virtual int32_t readUI32();
    virtual void skipMatrix();
    virtual void readRect();
    virtual int32_t readSignedBits(int32_t n);
    virtual int32_t readUI16();
    virtual int32_t readTagHeader();
    virtual void alignBits();
    virtual void lineBy(int32_t dx, int32_t dy);
    virtual void loadMap(Vpolyn* target, const char* name, int32_t width, int32_t rows, int32_t edgeCapacity,
                         int32_t styleCapacity, int32_t angle);
    virtual bool parse(const char* name, int32_t angle);
    virtual void readShape(int32_t version);
    virtual bool readShapeRecord(int32_t version);
    virtual void readStyles(int32_t version);
    virtual void readTags(bool header);
    virtual void curve(int32_t ax, int32_t ay, int32_t cx, int32_t cy, int32_t bx, int32_t by);
    virtual int32_t readByte();
    virtual void moveByBits(int32_t n);
    virtual void moveBy(int32_t dx, int32_t dy);

    int32_t m_bits = 0;
    int32_t m_bitsLeft = 0;
    IntArray m_styleMap;
    Ref<Vpolyn> m_target;
    int32_t m_bytesRead = 0;
    int32_t m_fill0 = 0;
    int32_t m_fill1 = 0;
    Ref<InputStream> m_stream;
    int32_t m_fillBits = 0;
    int32_t m_lineBits = 0;
    int32_t m_tagEnd = 0;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
    int32_t m_xMin = 0;
    int32_t m_xMax = 0;
    int32_t m_yMin = 0;
    int32_t m_yMax = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    int32_t m_xx = 0;
    int32_t m_xy = 0;
    int32_t m_yx = 0;
    int32_t m_yy = 0;
    int32_t m_shapeX = 0;
    int32_t m_shapeY = 0;
    int32_t m_startX = 0;
    int32_t m_startY = 0;
    ByteArray m_buffer;
    int32_t m_bufferPos = 0;
    int32_t m_bufferLen = 0;
    // The file ended where more was promised.
    bool m_atEnd = false;
    // A length, count, index or record did not fit the file; reading stops there.
    bool m_damaged = false;
    // A point outside the map or a style beyond the table was clamped.
    bool m_clamped = false;

private:
    bool readHeader(int32_t angle);
    void skipToTagEnd();
    int32_t mapStyle(int32_t index);
    void skipFillStyle(int32_t type, int32_t version);
    void readStyleChange(int32_t flags, int32_t version);
    void readEdge();
    void curveSteps(int32_t ax, int32_t ay, int32_t cx, int32_t cy, int32_t bx, int32_t by, int32_t depth);
    void report(const char* name);
};

}  // namespace korvane
