// The whole application on a virtual clock with the generated data: a host that presses keys and runs
// checks at given times, keeps the saved record in memory, and stops the game at a given time.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/App.h"
#include "game/SavedRecord.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {

class ScriptedHost : public FakeHost {
public:
    void sleep(int32_t ms) override {
        FakeHost::sleep(ms);
        while (m_next < m_events.size() && m_events[m_next].ms <= m_now) m_events[m_next++].act();
        if (application != nullptr && m_now >= stopAt) application->m_stop.store(1);
    }
    // Runs `act` on the game thread once the clock reaches `ms`.
    void at(int32_t ms, std::function<void()> act) {
        const auto later = std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), ms,
                                            [](int32_t t, const Event& e) { return t < e.ms; });
        m_events.insert(later, Event{ms, std::move(act)});
    }
    // A key pressed and released at `ms`.
    void press(int32_t ms, int32_t key) {
        at(ms, [this, key] {
            application->keyDown(key);
            application->keyUp(key);
        });
    }

    App* application = nullptr;
    int32_t stopAt = 0x7FFFFFFF;

private:
    struct Event {
        int32_t ms;
        std::function<void()> act;
    };
    std::vector<Event> m_events;
    size_t m_next = 0;
};

// One game: the application at a screen size on its own scripted host, with helpers to prepare its saved
// game and read what it showed and saved.
class GameRun {
public:
    explicit GameRun(int32_t width = 240, int32_t height = 320) {
        host.m_directory = KORVANE_DATA_DIR "/";
        app = make<App>();
        host.application = app;
        app->setDisplay(make<Vdisplay>());
        app->setSize(width, height);
    }
    ~GameRun() { dispose(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The application's tree holds itself together: it is taken apart before the game is let go.
    void dispose() {
        if (!app) return;
        app->removeAllDeep();
        host.application = nullptr;
        app = nullptr;
    }

    // A saved game of these fields (the rest 0) for the next start.
    void saveGame(std::initializer_list<std::pair<int32_t, int32_t>> fields) {
        ByteArray record = allocByte(kRecordBytes);
        for (const auto& [index, value] : fields) putRecordField(record, index, value);
        host.m_record.assign(record.data(), record.data() + kRecordBytes);
    }
    int32_t savedField(int32_t index) const {
        if (host.m_record.size() != static_cast<size_t>(kRecordBytes)) return -1;
        return host.m_record[2 * index] | (host.m_record[2 * index + 1] << 8);
    }
    // The screen of each state-log line in order, runs of the same screen counted once; battle frames
    // show as "battle".
    std::vector<std::string> screens() const {
        std::vector<std::string> shown;
        for (const std::string& line : host.m_stateLines) {
            const size_t at = line.find("screen=");
            const std::string name = at == std::string::npos ? "battle" : line.substr(at + 7, line.find(' ', at) - at - 7);
            if (shown.empty() || shown.back() != name) shown.push_back(name);
        }
        return shown;
    }
    // The first state-log line of the screen (or "battle"), or "".
    std::string firstLine(const std::string& screen) const {
        for (const std::string& line : host.m_stateLines) {
            const bool battle = line.find("screen=") == std::string::npos;
            if ((screen == "battle" && battle) || line.find("screen=" + screen + " ") != std::string::npos) return line;
        }
        return "";
    }
    // The value of `key` in a state-log line.
    static int32_t value(const std::string& line, const std::string& key) {
        const std::string spaced = " " + line;
        const size_t at = spaced.find(" " + key + "=");
        return at == std::string::npos ? -1 : std::stoi(spaced.substr(at + key.size() + 2));
    }
    // The application's last child of type T shown now, or null.
    template <typename T>
    T* shown() {
        T* last = nullptr;
        for (Vsprite* node = app->m_firstChild; node != nullptr; node = node->m_next) {
            if (T* found = dynamic_cast<T*>(node)) last = found;
        }
        return last;
    }

    ScriptedHost host;
    Ref<App> app;
};

// A test of one game on the Pocket PC's screen; the runtime's tables go with it.
class AppFixture : public ::testing::Test, public GameRun {
protected:
    void TearDown() override {
        dispose();
        releaseRuntime();
    }
};

}  // namespace korvane::test
