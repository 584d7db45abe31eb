// Text node: a string with newlines and tabs, then an optional number field that counts in place;
// measured to size the node, optionally word-wrapped to its width, drawn with a Vfont.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/String.h"
#include "scene/Vsprite.h"
#include "text/Vfont.h"

namespace korvane {

class Vtext : public Vsprite {
public:
    Vtext();
    explicit Vtext(const String* text);
    Vtext(Vfont* font, const String* text);

    // Font given to text nodes created afterwards (null releases it).
    static void setDefaultFont(Vfont* font);
    static Vfont* defaultFont();
    static void setDefaultColour(uint32_t colour);
    static uint32_t defaultColour();

    int32_t layoutSignature(int32_t x, int32_t y, int32_t scale) override;
    void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) override;

    virtual void decrement();
    virtual int32_t getNumber();
    virtual void increment();
    virtual void layout();
    virtual void setNumberText(const StringBuffer* chars);
    virtual void setNumber(int32_t n);
    virtual void setDigits(int32_t n);
    virtual void loadText(const String* name);
    virtual void setFont(Vfont* font, const String* text);
    virtual void setText(const String* text);
    virtual void setWrappedText(StringBuffer* chars);
    virtual void setColour(uint32_t colour);
    virtual Ref<String> getText();

    Ref<Vfont> m_font;
    ByteArray m_digits;  // least significant character first
    int32_t m_digitCount = 0;
    int32_t m_digitMax = 0;
    Ref<String> m_text;
    uint32_t m_colour = 0;
    int32_t m_checksum = 0;
};

// Lets Vsprite's addTextBelow, addNumberTextBelow, addTextCentered and addNumberTextCentered create
// text nodes; the application calls it once at start-up.
void registerTextNodes();

}  // namespace korvane
