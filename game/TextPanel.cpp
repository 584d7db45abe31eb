/*
 * Builds a text panel: it measures each line in the default font, sizes the panel to the widest
 * line plus margins, adds every line centred, then adds a margin below.
 */
#include "game/TextPanel.h"

#include <algorithm>

#include "text/Vtext.h"

namespace korvane {

namespace {

Ref<String> textOf(const std::string& line) {
    return String::copyOf(line.c_str(), static_cast<int32_t>(line.size()));
}

}  // namespace

Ref<Vsprite> makeTextPanel(const std::vector<std::string>& lines) {
    Ref<Vsprite> panel = make<Vsprite>();
    panel->setFill(kTextPanelFill);
    int32_t width = 0;
    for (const std::string& line : lines) width = std::max(width, Vtext::defaultFont()->stringWidth(textOf(line)));
    // The width gets two margins on each side, and the height starts at two margins.
    panel->setSize(width + 4 * layoutMargin(), 2 * layoutMargin());
    Ref<Vsprite> text;
    for (const std::string& line : lines) panel->addTextCentered(text, textOf(line));
    // The height is read back after the lines are added, then grown by two margins.
    panel->setSize(panel->m_width, panel->m_height + 2 * layoutMargin());
    return panel;
}

}  // namespace korvane
