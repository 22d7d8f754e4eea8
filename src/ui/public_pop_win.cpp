#include "ui/public_pop_win.h"

#include <algorithm>

#include "base/game_custom_event.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"

using namespace engine;

namespace {

// The references held here keep a window alive even when it has no parent, until forgetWindow or
// destroyopenWins lets it go.
std::vector<RefPtr<BaseUI>>& openWins() {
    static std::vector<RefPtr<BaseUI>> list;  // oldest first
    return list;
}

using U = WinUniqueness;
const std::vector<WinKindInfo> kTable = {
    {WinKind::Setting, "showSettingWin", "PopSetting", "", U::Many},
    {WinKind::ContinuePlay, "showContinuePlayWin", "PopContinue", "", U::Many},
    {WinKind::Target, "showTargetWin", "PopTarget", "TargetPopWin", U::Unique},
    {WinKind::BuyAp, "showBuyApWin", "buybaozi", "", U::Many},
    {WinKind::Store, "showStoreWin", "PopStoreGold", "", U::Many},
    {WinKind::BuyGold, "showBuyGold", "buygold", "BuyGoldPopWin", U::Unique},
    {WinKind::Help, "showHelpWin", "PopHelp", "", U::Many},
    {WinKind::About, "showAbout", "PopAbout", "", U::Many},
    {WinKind::StartGame, "showStartGameWin", "StartGame", "StartGamePopWin", U::UniqueKeepMasks},
    {WinKind::Strengthen, "showStrengthenWin", "PopStrengthen", "PopStrengthen", U::Many},
    {WinKind::Victory, "showVictoryWin", "PopVictory", "", U::Many},
    {WinKind::Fail, "showFailWin", "PopFail", "showFailWin", U::Unique},
    {WinKind::Exit, "showExitWin", "PopExit", "", U::Many},
    {WinKind::BuyProps, "showBuyProps", "PopBuyProps", "", U::Many},
    {WinKind::BuyExp, "showBuyExpWin", "buyexp", "showBuyExpWin", U::Unique},
    {WinKind::YiFenQian, "showYiFenQianWin", "pennypack", "", U::Many},
    {WinKind::Packages, "showPackagesWin", "packs", "", U::Many},
    {WinKind::Story, "showStoryWin", "StoryView", "storyView", U::Many},
    {WinKind::Box, "showBoxWin", "tianjiang", "", U::Many},
    {WinKind::WuShuang, "showWuShuangWin", "wushaung", "", U::Many},
    {WinKind::FirstPass, "showFirstPassWin", "FisrtCheckAwardAnim", "", U::Many},
    {WinKind::PackageList, "showPackageList", "packageList", "showPackageList", U::Unique},
    {WinKind::Question, "showQuestion", "PopQuestion", "PopQuestion", U::Unique},
};

std::vector<PublicPopWin::WinBuilder>& builders() {
    static std::vector<PublicPopWin::WinBuilder> list(kTable.size());
    return list;
}

PublicPopWin::SceneRoots& sceneRoots() {
    static PublicPopWin::SceneRoots roots;
    return roots;
}

BaseUI* rootOf(const std::function<BaseUI*()>& root) {
    return root ? root() : nullptr;
}

// The kind's builder; null (one log line) when no module registered the kind.
const PublicPopWin::WinBuilder* builderOf(WinKind kind) {
    const PublicPopWin::WinBuilder& builder = builders()[static_cast<std::size_t>(kind)];
    if (builder) return &builder;
    log("PublicPopWin::%s: no window of this kind is available", PublicPopWin::kindInfo(kind).operation);
    return nullptr;
}

BaseUI* build(WinKind kind, const PublicPopWin::WinArgs& args) {
    const PublicPopWin::WinBuilder* builder = builderOf(kind);
    return builder ? (*builder)(args) : nullptr;
}

// Accepts null and windows without a mask, so callers need not check.
void showMaskOf(BaseUI* win, bool shown) {
    if (win && win->getMask()) win->getMask()->setVisible(shown);
}

}  // namespace

const std::vector<WinKindInfo>& PublicPopWin::windowTable() {
    return kTable;
}

const WinKindInfo& PublicPopWin::kindInfo(WinKind kind) {
    return kTable[static_cast<std::size_t>(kind)];
}

Node* PublicPopWin::windowParent() {
    if (BaseUI* map = worldMapRoot()) return map;
    if (BaseUI* battle = battleRoot()) return battle;
    return Director::getInstance()->getRunningScene();  // the loading screen, tools
}

void PublicPopWin::setSceneRoots(SceneRoots roots) {
    sceneRoots() = std::move(roots);
}

BaseUI* PublicPopWin::worldMapRoot() {
    return rootOf(sceneRoots().worldMap);
}

BaseUI* PublicPopWin::battleRoot() {
    return rootOf(sceneRoots().battle);
}

// The order matters: the duplicate check comes before listing, or the window would find itself,
// and older masks are hidden before it is added, so its own stays visible.
BaseUI* PublicPopWin::openWindow(BaseUI* win, WinKind kind) {
    if (!win) return nullptr;
    const WinKindInfo& info = kindInfo(kind);
    const std::string name = info.name;
    if (!name.empty()) win->setName(name);
    if (info.uniqueness != WinUniqueness::Many) {
        if (isOpen(name)) return nullptr;  // the first one stays; this one is discarded
        if (info.uniqueness == WinUniqueness::Unique) {
            for (auto& open : openWins()) showMaskOf(open, false);
        }
    }
    openWins().emplace_back(win);
    // At this point the window is already the newest in the list but has not been attached by this
    // function yet.
    GameCustomEvent::getInstance()->dispatch("OpenWinEvent", 0);
    if (Node* parent = windowParent()) {
        parent->addChild(win, kWindowZ);
    } else {
        // Still listed and returned in this case, so a later forgetWindow can find it.
        log("PublicPopWin: no scene to show the window %s on", info.layout);
    }
    return win;
}

void PublicPopWin::registerBuilder(WinKind kind, WinBuilder builder) {
    builders()[static_cast<std::size_t>(kind)] = std::move(builder);
}

void PublicPopWin::registerWindow(WinKind kind, WinFactory factory) {
    if (!factory) {
        registerBuilder(kind, {});
        return;
    }
    registerBuilder(kind, [factory = std::move(factory)](const WinArgs& args) { return factory(args.first, args.second); });
}

BaseUI* PublicPopWin::showRegistered(WinKind kind, int first, int second) {
    const WinBuilder* builder = builderOf(kind);
    if (!builder) return nullptr;
    if (isUniqueOpen(kind)) return nullptr;
    return openWindow((*builder)({first, second, {}}), kind);
}

PopQuestion* PublicPopWin::showQuestion(const Question& question, PopQuestion::Answered answered) {
    // The caller says what an unasked question means, in its one log line.
    if (!windowParent() || isUniqueOpen(WinKind::Question)) return nullptr;
    return static_cast<PopQuestion*>(openWindow(PopQuestion::create(question, std::move(answered)), WinKind::Question));
}

BaseUI* PublicPopWin::showTargetWin(MapLimit limit) {
    return openWindow(build(WinKind::Target, {static_cast<int>(limit), 0, {}}), WinKind::Target);
}

BaseUI* PublicPopWin::showStartGameWin() {
    // A start window already open means this one is dropped: check before building it, so its
    // construction (statistics, sounds) leaves no trace.
    if (isUniqueOpen(WinKind::StartGame)) return nullptr;
    return openWindow(build(WinKind::StartGame, {}), WinKind::StartGame);
}

BaseUI* PublicPopWin::showVictoryWin(WinCallback callback) {
    return openWindow(build(WinKind::Victory, {0, 0, std::move(callback)}), WinKind::Victory);
}

BaseUI* PublicPopWin::showFailWin(WinCallback callback) {
    if (isUniqueOpen(WinKind::Fail)) return nullptr;
    return openWindow(build(WinKind::Fail, {0, 0, std::move(callback)}), WinKind::Fail);
}

BaseUI* PublicPopWin::showContinuePlayWin(WinCallback callback, bool) {
    return openWindow(build(WinKind::ContinuePlay, {0, 0, std::move(callback)}), WinKind::ContinuePlay);
}

BaseUI* PublicPopWin::showFirstPassWin(int type) {
    return openWindow(build(WinKind::FirstPass, {type, 0, {}}), WinKind::FirstPass);
}

BaseUI* PublicPopWin::showStoryWin(int chapter, WinCallback callback) {
    return openWindow(build(WinKind::Story, {chapter, 0, std::move(callback)}), WinKind::Story);
}

void PublicPopWin::closePopWin() {
    if (BaseUI* newest = newestWin()) newest->closePop();
}

void PublicPopWin::destroyopenWins() {
    std::vector<RefPtr<BaseUI>> old;
    // Only the list's references are given up; windows are not removed from their parents here.
    old.swap(openWins());  // released when old goes; the list is empty while they go
}

bool PublicPopWin::forgetWindow(BaseUI* win) {
    auto& list = openWins();
    auto it =
        std::find_if(list.begin(), list.end(), [win](const RefPtr<BaseUI>& p) { return p.get() == win; });
    if (it == list.end()) return false;
    // Removing from the parent and erasing from the list may each release the last reference; this
    // one keeps win valid until the function returns.
    RefPtr<BaseUI> keep = *it;
    win->removeFromParent();
    list.erase(it);
    // Only the newest remaining window gets its mask back. If a unique window B was opened over A
    // and hid its mask, closing B shows A's mask again.
    if (!list.empty()) showMaskOf(list.back(), true);
    return true;
}

const std::vector<RefPtr<BaseUI>>& PublicPopWin::getOpenWins() {
    return openWins();
}

bool PublicPopWin::isUniqueOpen(WinKind kind) {
    const WinKindInfo& info = kindInfo(kind);
    // False for Many kinds even when they have a name: an open strengthening window is found by
    // isOpen("PopStrengthen") but not here.
    return info.uniqueness != WinUniqueness::Many && isOpen(info.name);
}

bool PublicPopWin::isOpen(const std::string& name) {
    if (name.empty()) return false;
    const auto& list = openWins();
    // Compares current node names, so renaming an open window would hide it from the duplicate
    // check.
    return std::any_of(list.begin(), list.end(),
                       [&](const RefPtr<BaseUI>& w) { return w->getName() == name; });
}

BaseUI* PublicPopWin::newestWin() {
    return openWins().empty() ? nullptr : openWins().back().get();
}
