// The window messages both backends share: size, focus, closing, and a script's pen.
#include <gtest/gtest.h>

#include "platform/WindowProcedure.h"
#include "scene/GameKeys.h"

namespace korvane {
namespace {

struct WindowTest : ::testing::Test {
    WindowProcedure make(const char* device) {
        options.device = device;
        return WindowProcedure(options, *findDeviceProfile(device), [] {}, [](int32_t) {});
    }
    Options options;
    Ref<Viewport> application = korvane::make<Viewport>();
};

// A hiRes screen halves every size for the game. A 640 x 480 size message gives the application
// 320 x 240, while the procedure's screen keeps the full 640 width. After the message, the
// presenter's GDI paint countdown reads 3.
TEST_F(WindowTest, HiResScreensGiveTheGameHalfTheSizeAndSizeMessagesResizeIt) {
    WindowProcedure procedure = make("pocketpc-vga");
    EXPECT_TRUE(procedure.state().hiRes);
    EXPECT_EQ(procedure.gameWidth(), 240);
    EXPECT_EQ(procedure.gameHeight(), 320);
    procedure.setApplication(application);
    procedure.sizeMessage(640, 480);
    EXPECT_EQ(application->m_width, 320);
    EXPECT_EQ(application->m_height, 240);
    EXPECT_EQ(procedure.screen().width(), 640);
    EXPECT_EQ(procedure.presenter().gdiPaintCountdown(), 3);
}

// A window too large to draw within a frame's time gets a screen of at most kMostScreenPixels, a whole
// fraction of its size; the window's shape is kept.
TEST_F(WindowTest, HugeWindowsAreDrawnAtAWholeFractionOfTheirSize) {
    struct Case {
        int32_t width, height, drawnWidth, drawnHeight;
    };
    // 7680 x 4320 is drawn at a quarter, giving 1920 x 1080. 16384 square is drawn at an eleventh
    // (16384 / 11 = 1489.45, truncated to 1489). 1920 x 1200 and the thin 16384 x 16 window are
    // kept whole, since neither passes the limit.
    const Case cases[] = {{1920, 1200, 1920, 1200}, {7680, 4320, 1920, 1080}, {16384, 16384, 1489, 1489},
                          {16384, 16, 16384, 16}};
    for (const Case& c : cases) {
        options.width = c.width;
        options.height = c.height;
        WindowProcedure procedure = make("pocketpc");
        EXPECT_EQ(procedure.screen().width(), c.drawnWidth) << c.width << " x " << c.height;
        EXPECT_EQ(procedure.screen().height(), c.drawnHeight) << c.width << " x " << c.height;
    }
    // The fixture's options carry over from one make call to the next, so the width and height
    // from the cases are cleared before the last procedure is built.
    options.width = options.height = 0;
    WindowProcedure procedure = make("pocketpc");
    procedure.setApplication(application);
    // A size message is shrunk the same way: 16000 x 9000 is divided by 8, giving 2000 x 1125. The
    // application's size is also held under the limit.
    procedure.sizeMessage(16000, 9000);
    EXPECT_EQ(procedure.screen().width(), 2000);
    EXPECT_EQ(procedure.screen().height(), 1125);
    EXPECT_LE(int64_t{application->m_width} * application->m_height, kMostScreenPixels);
}

// At 480 x 640 the raw frame buffer keeps the game at the full 480 width and turns hiRes off.
// Refusing the raw buffer turns hiRes back on and halves the width to 240.
TEST_F(WindowTest, ARawFrameBufferKeepsTheFullSizeOnWideScreens) {
    options.width = 480;
    options.height = 640;
    WindowProcedure procedure = make("pocketpc");
    EXPECT_TRUE(procedure.state().useRawFrameBuffer);
    EXPECT_FALSE(procedure.state().hiRes);
    EXPECT_EQ(procedure.gameWidth(), 480);
    options.noRawFrameBuffer = true;
    WindowProcedure withoutRaw = make("pocketpc");
    EXPECT_FALSE(withoutRaw.state().useRawFrameBuffer);
    EXPECT_TRUE(withoutRaw.state().hiRes);
    EXPECT_EQ(withoutRaw.gameWidth(), 240);
}

// With no application set, losing the focus only clears isActive. Once an application is attached,
// losing the focus also queues kKeySoftRight for it.
TEST_F(WindowTest, LosingTheFocusPressesTheMenuKeyThenMarksTheWindowInactive) {
    WindowProcedure procedure = make("smartphone");
    procedure.activateMessage(false);
    EXPECT_FALSE(procedure.state().isActive);
    procedure.setApplication(application);
    procedure.activateMessage(true);
    EXPECT_TRUE(procedure.state().isActive);
    procedure.activateMessage(false);
    EXPECT_EQ(application->nextKey(), kKeySoftRight);
    EXPECT_FALSE(procedure.state().isActive);
}

TEST_F(WindowTest, ClosingTheWindowStopsTheGame) {
    WindowProcedure procedure = make("pocketpc");
    procedure.setApplication(application);
    procedure.closeMessage();
    EXPECT_TRUE(procedure.closed());
    EXPECT_FALSE(application->isRunning());
}

TEST_F(WindowTest, AScriptedPenDragsOnlyWhileItIsDown) {
    WindowProcedure procedure = make("pocketpc");
    procedure.setApplication(application);
    std::vector<ScriptEvent> script;
    std::string error;
    const std::string text = "10 stylus-move 50 50\n20 stylus-down 10 10\n30 stylus-move 14 20\n40 stylus-up 14 20\n"
                             "50 stylus-move 90 90\n";
    ASSERT_TRUE(parseScript(text.data(), text.size(), script, error));
    procedure.setScript(script);
    // deliverDue(1000) is past every event's ms, so all five are delivered. The drag counts only
    // from the down at (10, 10) to the move at (14, 20), giving (4, 10). The moves before the down
    // and after the up add nothing.
    procedure.deliverDue(1000);
    EXPECT_EQ(application->m_dragX.load(), 4);
    EXPECT_EQ(application->m_dragY.load(), 10);
}

}  // namespace
}  // namespace korvane
