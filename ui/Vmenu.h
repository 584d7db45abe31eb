// A list of selectable items, each with an integer code: a vertical text menu chosen with keys, shortcuts
// or the stylus, or picture buttons laid around the screen edge for touch screens.
#pragma once
#include <cstdint>

#include "image/Vilib.h"
#include "runtime/String.h"
#include "scene/Vsprite.h"

namespace korvane {

class Vmenu : public Vsprite {
public:
    Vmenu();
    ~Vmenu() override;

    // Icons of text items are drawn at the right end of their line.
    void drawChildren(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                      int32_t b) override;

    virtual Ref<Vsprite> addItem(const String* text, int32_t code);
    virtual Ref<Vsprite> addText(const char* text);
    virtual Ref<Vsprite> addTextWithIcon(const char* text, int32_t picture);
    virtual void appendItem(Vsprite* node);
    virtual Ref<Vsprite> addButton(int32_t code, int32_t picture);
    virtual void unhighlight();
    virtual void fadeSelection();
    virtual Ref<Vsprite> selectedNode();
    virtual Ref<Vsprite> selectedTextItem();
    virtual int32_t handleKey(int32_t key, int32_t x, int32_t y);
    virtual void layoutButtons(int32_t width, int32_t height);
    virtual void selectByCode(int32_t code);
    virtual void highlight();
    virtual void selectIndex(int32_t position);
    virtual int32_t selectedIndex();
    virtual void setButtonAlpha(int32_t alpha);

    // Process-wide settings made at start-up: the panel colour of new menus, whether the device has a touch
    // screen, and the picture library of buttons and icons.
    static void setDefaultPanelColour(uint32_t colour);
    static void setTouchScreen(bool touch);
    static bool touchScreen();
    static void setButtonPictures(Vilib* library);

    int32_t m_restAlpha = 16384;
    Ref<Vsprite> m_selected;
    int32_t m_buttonSize = 0;
    int64_t m_highlightTime = 0;

private:
    void select(Vsprite* item);
    Vsprite* itemWithCode(int32_t code);
    Vsprite* itemWithLetter(int32_t key);
    Vsprite* itemAt(int32_t position);
    int32_t itemCount();
    int32_t chooseByStylus(int32_t x, int32_t y);
    int32_t navigate(int32_t key);
};

}  // namespace korvane
