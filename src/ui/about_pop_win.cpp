/*
 * Fills a simple information window from a property list and closes it from either of its two
 * buttons. init maps each key of the file to a label and records in _hasTexts whether anything was
 * read, which onEnter uses to choose between a pop animation and a plain appearance. Both button
 * handlers end in btBackCallBack.
 */
#include "ui/about_pop_win.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/value.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
// Label and key of each text, in the order the window shows them.
constexpr struct {
    const char* label;
    const char* key;
} kTexts[] = {
    {"PA_gameName", "gameName"},
    {"PA_companyName", "companyName"},
    {"PA_gameVersion", "gameVersion"},
    {"PA_phone", "phone"},
};
}  // namespace

AboutPopWin* AboutPopWin::create() {
    return createAutoreleased<AboutPopWin>();
}

bool AboutPopWin::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("PopAbout", 1)) return false;
    window_kit::wire(*this, "com_back", [this](Ref* sender, TouchType type) { close(sender, type); });
    window_kit::wire(*this, "PA_okBtn", [this](Ref* sender, TouchType type) { confirm(sender, type); });
    // Keeps the label at its own set size instead of letting it follow the text.
    if (auto* phone = getWidget<Text>("PA_phone")) phone->ignoreContentAdaptWithSize(false);
    const ValueMap texts = FileUtils::getInstance().getValueMapFromFile(kTextFile);
    _hasTexts = !texts.empty();
    if (!_hasTexts) {
        log("AboutPopWin: %s gives no texts", kTextFile);
        // An unreadable or empty file is not a failure: the window still opens, with the labels as
        // the layout has them.
        return true;
    }
    for (const auto& text : kTexts) {
        const auto it = texts.find(text.key);
        // A key missing from the file blanks its label, so no placeholder from the layout remains.
        setTextValue(text.label, it == texts.end() ? std::string() : it->second.asString());
    }
    return true;
}

void AboutPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, _hasTexts);
}

void AboutPopWin::btBackCallBack() {
    // Further calls do nothing, so the close event goes out once from here.
    if (_left) return;
    _left = true;
    closePopWin();
}

void AboutPopWin::btConfirmCallBack() {
    btBackCallBack();
}
