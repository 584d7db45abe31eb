// The few machine services the runtime and the engine need; platform/ provides them, tests fake them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/Object.h"
#include "runtime/Workers.h"
#include "runtime/Settings.h"

namespace korvane {

class String;

// Token through which the top viewport knows it has a display to present to.
class Vdisplay : public Object {};

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since some fixed point; wraps like the device's tick count.
    virtual int32_t tickCount() = 0;
    virtual void sleep(int32_t ms) = 0;
    // Directory of the resource files, ending with its separator.
    virtual const char* programDirectory() = 0;
    // Opens a resource file for reading; null, with what was wrong in `problem` ("missing", "empty", "a
    // directory, not a file", ...), when it cannot be read.
    virtual std::FILE* openFile(const char* path, std::string& problem);

    // Shows the rectangle (right, bottom exclusive) of a frame of 0x00RRGGBB words and returns once it
    // is on the screen (or the wait timed out).
    virtual void present(Vdisplay* display, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight,
                         int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;

    // Starts a named sound; silent where there is no sound system.
    virtual void playSound(const String* /*name*/) {}

    // "PocketPC" or "Smartphone": the device's platform text.
    virtual const char* platformType() { return "Smartphone"; }
    // Directory of the saved record, ending with its separator.
    virtual const char* saveDirectory() { return programDirectory(); }
    // Stops every sound (the end of the game).
    virtual void stopSound() {}
    // The model the command line asked the 3D view to show, or "".
    virtual const char* viewModelName() { return ""; }
    // Whether the first battles of a campaign may show the tutorial's hints (--no-tutorial says no).
    virtual bool tutorialWanted() { return true; }
    // One line of game state for replays to compare; dropped unless a state log was asked for.
    virtual void writeStateLine(const char* /*line*/) {}
    // Reads up to `capacity` bytes of the saved record into `bytes`; the count read, 0 when there is none.
    virtual int32_t readRecord(uint8_t* /*bytes*/, int32_t /*capacity*/) { return 0; }
    // Replaces the saved record with these bytes, all or nothing; false when it could not be saved.
    virtual bool writeRecord(const uint8_t* /*bytes*/, int32_t /*length*/) { return false; }
    // Whether the tanks' engines are heard as they run (else the motor plays its one-shot sound).
    virtual bool engineSounds() { return false; }
    // One engine's state for the next moments: `revs` 0 (idle) to 1024 (full speed), `level` 0 to 256. An
    // engine that stops reporting fades out.
    virtual void runEngine(uintptr_t /*id*/, int32_t /*revs*/, int32_t /*level*/) {}
    // Every music playing fades out (a battle begins).
    virtual void fadeOutMusic() {}
    // The player's sound levels in percent (0 to 100): over everything, the effects, the music.
    virtual void setSoundLevels(int32_t /*master*/, int32_t /*effects*/, int32_t /*music*/) {}
    // Whether the game's window has the focus (a lost focus pauses the game in its menu).
    virtual bool windowActive() { return true; }
    // The threads that draw a frame's parts side by side; the game thread alone unless the platform has more.
    virtual Workers& workers() { return serialWorkers(); }
    // The 3D view's landscape is cast at 1/renderScale() of the view's resolution and scaled up: 1, 2 or 3.
    virtual int32_t renderScale() { return 1; }
    // The player's settings; defaults unless the platform read a settings file.
    virtual Settings& settings();
    // Writes the settings file after the player changed a setting; false when it could not be written.
    virtual bool saveSettings() { return false; }
    // The desktop profile: any screen size, a scaled interface, desktop keys and a gamepad.
    virtual bool desktop() { return false; }
    // The name of the input last pressed since the previous call ("pad:" before a gamepad's), or "": the
    // Settings menu binds it. Desktop only.
    virtual std::string takeLastInput() { return {}; }
    // Whether the game's menu offers to switch full screen: where the platform can (a desktop window, the
    // page) and the profile's menus are not a handheld's.
    virtual bool canToggleFullscreen() { return false; }
    // Switches full screen on or off, as F11 does in the window.
    virtual void toggleFullscreen() {}
};

// Milliseconds from tick count `from` to `to`, right across the counter's wrap.
inline int32_t ticksBetween(int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

// The installed host; a silent one with a still clock and an empty directory until one is set.
Host& host();
void setHost(Host* host);

}  // namespace korvane
