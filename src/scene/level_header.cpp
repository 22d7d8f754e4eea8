/*
 * Fills the shared level header from the current level and fits the two decorations to the chapter
 * label.
 */
#include "scene/level_header.h"

#include "foundation/global.h"
#include "data/sys_level_info.h"
#include "ui/base_ui.h"

using namespace engine;

namespace level_header {

void fill(BaseUI& win, const std::string& chapterLabel, const std::string& titleLabel) {
    win.setValue(chapterLabel, Global::getChapterAndCheckStr());
    win.setTextValue(titleLabel, SysLevelInfo::getCheckName(Global::currMapId));
    if (Node* label = win.getWidgetByName(chapterLabel)) {
        // Measured after the text is set, since the width depends on it. For a label centred at x
        // 300, width 100 and scale 0.8 give half 40: "di" goes to 260, "guan" to 340.
        const float half = label->getContentSize().width * label->getScaleX() * 0.5f;
        if (Node* di = win.getWidgetByName("di")) di->setPositionX(label->getPositionX() - half);
        if (Node* guan = win.getWidgetByName("guan")) guan->setPositionX(label->getPositionX() + half);
    }
    win.setPicture("StatGame_img_2", "pellmoorUI/images/StatGame_img_chapterBg_" +
                                         std::to_string(Global::getCurrChapter()) + ".png");
}

}  // namespace level_header
