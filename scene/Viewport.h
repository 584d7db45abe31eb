// A scene node that owns a drawing surface: its pixel buffer, dirty rectangles, the game keys handed over
// from the window thread, the frame clock and the sound switches.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Host.h"
#include "scene/GameKeys.h"
#include "scene/Vsprite.h"

namespace korvane {

// Game key codes up to the digit 9 have a held bit; the ring holds at most kKeyRingSize - 1 codes.
constexpr int32_t kLastHeldKey = kKeyDigit9;
constexpr int32_t kKeyRingSize = 10;

class Viewport : public Vsprite {
public:
    Viewport();

    void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) override;
    void invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) override;
    // Renders the dirty rectangles and presents them; a and b are carried for the slot and not used.
    void redraw(int32_t a, int32_t b) override;
    void setSize(int32_t width, int32_t height) override;
    void playSound(const String* name) override;
    void playSoundSpaced(const String* name, int32_t interval) override;

    virtual void dispose();
    virtual void fadeIn(Vsprite* node, int32_t shift);
    // Begins darkening the frame over `duration` ms in 18 steps; the frame loop runs the steps.
    virtual void fadeOut(int32_t duration);
    virtual void setDisplay(Vdisplay* display);
    virtual bool isRunning();
    virtual void queueKey(int32_t code);
    virtual bool isKeyDown(int32_t code);
    // Window thread.
    virtual void keyDown(int32_t code);
    virtual int32_t nextKey();
    virtual int32_t peekKey();
    virtual bool keyMatches(int32_t pressed, int32_t key);
    // Window thread.
    virtual void keyUp(int32_t code);
    virtual bool hasKey();
    // Game thread: forgets the keys pressed while no screen was listening (a title, a fade, a wipe between
    // screens), so that they do not act on the screen that comes next. The soft key of a lost focus is
    // kept: it is how the game is paused while the window is away.
    void dropKeys();
    // Draws, presents and waits out the frame. a and b keep the slot's two arguments; no caller gives them
    // a meaning and they are passed on to redraw unchanged.
    virtual void renderAndWait(int32_t a, int32_t b);
    // The body of the game thread; the application overrides it.
    virtual void run();
    // The same game driven from outside, for hosts that cannot give the game a thread of its own (the
    // browser): `start` begins it, `runDue` runs what is due now without waiting and says whether the game
    // goes on. The application overrides them.
    virtual void start();
    virtual bool runDue();
    // Milliseconds until something is due.
    virtual int32_t dueIn();
    virtual bool isVisible(Vsprite* node);
    virtual void waitFrame(int32_t period);
    // Begin revealing the whole frame in strips of 20 columns or rows; the frame loop draws the strips.
    virtual void wipeColumns();
    virtual void wipeRows();
    // One engine's running sound and the fading of the music, through the host, while the sound is on.
    virtual void runEngine(uintptr_t id, int32_t revs, int32_t level);
    virtual void fadeOutMusic();

    // The steps of a wipe: the next strip drawn and presented, and the time to wait after each.
    void beginWipe(bool columns);
    bool wiping() const;
    void wipeStep();
    int32_t wipePeriod() const;
    // The steps of a fade-out: one darkening presented, the time to wait after it, and that wait counted
    // against the fade's time once it has passed.
    bool fading() const;
    void fadeStep();
    int32_t fadePeriod() const;
    void fadeWaited();

    Ref<Vdisplay> m_display;
    // The window thread writes the stylus fields and the key ring's write side, the game thread the
    // rest: single-writer fields, atomic so that each thread sees the other's stores.
    std::atomic<int32_t> m_dragX{0};
    std::atomic<int32_t> m_dragY{0};
    std::atomic<uint32_t> m_keyBits[2] = {};
    std::atomic<int8_t> m_keyQueue[kKeyRingSize] = {};
    std::atomic<int32_t> m_keyRead{0};
    std::atomic<int32_t> m_keyWrite{0};
    // A key kept back by dropKeys, taken before the ring (game thread only).
    int32_t m_keptKey = 0;
    std::atomic<int32_t> m_tapX{0};
    std::atomic<int32_t> m_tapY{0};
    IntArray m_pixels;
    uint8_t m_soundOff = 0;
    int32_t m_lastSoundTick = 0;
    std::atomic<uint8_t> m_stop{0};
    int32_t m_lastFrame = 0;
    int32_t m_frameTime = 0;
    IntArray m_dirty;
    int32_t m_dirtyCount = 0;

protected:
    // Takes the dirty rectangles out of the list into `rects` (4 ints each, room for all); the ints taken.
    int32_t takeDirtyRects(int32_t* rects);
    // Clips a rectangle to the buffer; false when nothing of it is left.
    bool clipToFrame(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    // Rows the buffer really holds.
    int32_t frameRows() const;
    // Shows the area on the display, or reports it to the parent.
    void presentFrameArea(int32_t l, int32_t t, int32_t r, int32_t b);

private:
    bool m_wipeColumns = false;
    int32_t m_wipeAt = 0;
    int32_t m_wipeEnd = 0;
    int32_t m_wipeRows = 0;
    int32_t m_fadeDuration = 0;
    int32_t m_fadeLeft = 0;
    int32_t m_fadeSteps = 0;
};

}  // namespace korvane
