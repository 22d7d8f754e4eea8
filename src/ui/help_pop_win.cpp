/*
 * Leads through pages of instructions and closes after the last one, telling the caller through a
 * callback. init limits the starting page and fills in the texts of all pages at once; after that
 * next raises _page and showCurrPage makes the visible nodes agree with it. btBackCallBack ends
 * the visit and sets _left, after which further presses are ignored.
 */
#include "ui/help_pop_win.h"

#include <algorithm>
#include <string>

#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/value.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr const char* kTextFile = "Plist/text.plist";

std::string pageName(int page) {
    return "Page_" + std::to_string(page);
}
}  // namespace

HelpPopWin* HelpPopWin::create(int page, std::function<void()> callback) {
    return createAutoreleased<HelpPopWin>(page, std::move(callback));
}

bool HelpPopWin::init(int page, std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    // A page of 0 opens the first and 9 the fifth. next tests the limit before it adds one, so
    // _page stays within 1 to 5.
    _page = std::clamp(page, 1, kPageCount);
    if (!initWidget("PopHelp", 1)) return false;
    fillPageTexts();
    window_kit::wire(*this, "PH_btn", [this](Ref* sender, TouchType type) { next(sender, type); });
    window_kit::wire(*this, "com_back", [this](Ref* sender, TouchType type) { close(sender, type); });
    window_kit::loopWholeTimeline(getWidgetByName("com_img_Orlavin"), "pellmoorUI/XiaoOrlavin.csb");
    showCurrPage();
    return true;
}

// The words of each page live in the shared text file ("helpTitle" + n, "helpText" + n), so
// they can be changed without touching the layout.
void HelpPopWin::fillPageTexts() {
    const ValueMap texts = FileUtils::getInstance().getValueMapFromFile(kTextFile);
    for (int page = 1; page <= kPageCount; ++page) {
        const std::string n = std::to_string(page);
        // Page 3 takes "helpTitle3" into "Page_3_title". A missing key leaves the layout's own
        // words in place.
        if (auto it = texts.find("helpTitle" + n); it != texts.end()) {
            setTextValue(pageName(page) + "_title", it->second.asString());
        }
        if (auto it = texts.find("helpText" + n); it != texts.end()) {
            setTextValue(pageName(page) + "_text", it->second.asString());
        }
    }
}

void HelpPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void HelpPopWin::showCurrPage() {
    for (int page = 1; page <= kPageCount; ++page) visible(pageName(page), page == _page);
    // The titles cover pages 1 and 2, 3 and 4, and 5, so a change of kPageCount needs a change
    // here too.
    visible("title_djsm", _page <= 2);
    visible("title_yxsm", _page == 3 || _page == 4);
    visible("title_3", _page == 5);
    const bool last = _page == kPageCount;
    visible("PopHelp_img_4", !last);
    visible("PopConfirm_img_3", last);
}

void HelpPopWin::next(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _left) return;
    if (_page >= kPageCount) {
        // _left is not set yet at this point, so turning touch off is what stops a second press
        // from closing again.
        if (auto* button = dynamic_cast<Widget*>(sender)) button->setTouchEnabled(false);
        closePop();
        return;
    }
    ++_page;
    showCurrPage();
}

void HelpPopWin::btBackCallBack() {
    if (_left) return;
    _left = true;
    RefPtr<HelpPopWin> keep(this);
    closePopWin();
    if (_callback) {
        // The window is closed first, so the callback can open another one; moving it out lets it
        // run only once.
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}
