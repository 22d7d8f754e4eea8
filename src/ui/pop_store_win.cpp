/*
 * Runs the store: four tabs, the last one with two pages, and a single buying path behind all
 * goods buttons. A button's node name is the key to everything: itemOf() turns it into an Item,
 * buy() orders that from the host or for gold, and _bought keeps the name so the success handler
 * can find picture, amount and start point again. Answers come through PayPopWin, for gold before
 * the buying call has returned. The store stays open after a purchase and refreshes its prop
 * counts and the maximum-energy entrance.
 */
#include "ui/pop_store_win.h"

#include <cctype>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/image_view.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr const char* kBuyPicture = "pellmoorUI/images/store/buy.png";
constexpr const char* kGetPicture = "pellmoorUI/images/PopStore_img_get.png";
constexpr const char* kPricePrefix = "BitmapFontLabel_14";
constexpr const char* kEffectLayer = "storeEffects";
constexpr int kEffectZ = 20;
const Vec2 kSuccessPoint(318.f, 345.f);

// Count label of each prop on the props tab, and the prop it counts.
constexpr struct {
    // showPropCnt() adds "_cnt" to this to get the label's name.
    const char* node;
    int prop;
    int perUnit;  // what one unit stands for: a prop 6 is five extra moves
} kPropCounts[] = {
    {"xingjunling", 6, 5}, {"zhaohuanjingying", 1, 1}, {"zhaohuanzhugong", 3, 1},
    {"hudun", 2, 1},       {"bianzhen", 4, 1},         {"jili", 5, 1},
};

bool startsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as different, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length check must come first: for a shorter text the subtraction would wrap round to a
    // huge position and compare() would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The number after prefix in name ("prop_7" -> 7); 0 when there is none.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (!startsWith(name, prefix) || name.size() == prefix.size()) return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // One character that is no digit voids the whole number: "gold_2x" gives 0. The cast is
        // needed because isdigit() is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        // Builds the number from the left: "prop_12" gives 1, then 1 * 10 + 2 = 12.
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

template <class Visit>
void walk(Node* node, const Visit& visit) {
    // Visits a node before its children. The visitor must not add or remove children, since their
    // list is being walked.
    if (!node) return;
    visit(node);
    for (Node* child : node->getChildren()) walk(child, visit);
}

using Item = PopStoreWin::Item;

// goldProp keeps its default here; buy() sends an item to the host when its goldProp is 0.
Item hostItem(PopBuyType kind, int shopId, std::string picture, int amount) {
    Item item;
    item.kind = kind;
    item.shopId = shopId;
    item.picture = std::move(picture);
    item.amount = amount;
    return item;
}

Item goldItem(int prop, int price) {
    Item item;
    // For a gold item the kind just has to differ from None: buy() hands on the prop, count and
    // price, not the kind.
    item.kind = PopBuyType::MaxEnergy;
    item.goldProp = prop;
    item.goldPrice = price;
    item.count = 3;
    item.picture = goods_effect::propPicture(prop);
    item.amount = 3;
    return item;
}

Item propItem(int n) {
    // Button numbers are not prop numbers: "prop_4" sells prop 2, and both 1 and 7 sell prop 6, in
    // packs of 2 and 5.
    switch (n) {
        case 1:
            return hostItem(PopBuyType::Prop6Pack, 1, goods_effect::propPicture(6), 2);
        case 2:
            return hostItem(PopBuyType::Prop1Pack, 4, goods_effect::propPicture(1), 4);
        case 3:
            return hostItem(PopBuyType::Prop3Pack, 2, goods_effect::propPicture(3), 2);
        case 4:
            return goldItem(2, 3600);
        case 5:
            return goldItem(4, 4200);
        case 6:
            return goldItem(5, 3600);
        case 7:
            return hostItem(PopBuyType::Prop6Pack, 2, goods_effect::propPicture(6), 5);
        default:
            // Reached for names that match no goods, whose number is 0 or out of range; buy()
            // drops items of kind None.
            return Item{};
    }
}
}  // namespace

PopStoreWin::Item PopStoreWin::itemOf(const std::string& name) {
    static constexpr int kGold[] = {3000, 10000, 18000, 40000};
    static constexpr int kExp[] = {150, 450, 900, 2500};
    // The range check also guards the table index. "gold_2" gives n = 2, so shop item 2 with
    // kGold[1] = 10000.
    if (const int n = numberAfter(name, "gold_"); n >= 1 && n <= 4) {
        return hostItem(PopBuyType::Gold, n, goods_effect::kGoldPicture, kGold[n - 1]);
    }
    if (const int n = numberAfter(name, "ap_"); n >= 1 && n <= 3) {
        // The third button of this tab sells a MaxEnergy item with amount 2, while the first two
        // sell 5 and 15 energy.
        if (n == 3) return hostItem(PopBuyType::MaxEnergy, 1, goods_effect::kEnergyPicture, 2);
        return hostItem(PopBuyType::Energy, n, goods_effect::kEnergyPicture, n == 1 ? 5 : 15);
    }
    if (const int n = numberAfter(name, "exp_"); n >= 1 && n <= 4) {
        return hostItem(PopBuyType::ExpPack, n, goods_effect::kExpPicture, kExp[n - 1]);
    }
    return propItem(numberAfter(name, "prop_"));
}

PopStoreWin* PopStoreWin::create(std::function<void()> callback) {
    return createAutoreleased<PopStoreWin>(std::move(callback));
}

bool PopStoreWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    if (!initWidget("PopStoreGold", 1)) return false;
    // Without a world map there is no button to measure from, so the vector is left as it was.
    if (BaseUI* map = PublicPopWin::worldMapRoot()) {
        setVec(window_kit::worldCentre(map->getWidgetByName("MapView_btn_14")));
    }
    loadRes();
    wireButtons();
    listenToOrders();
    switchTab(1);
    // switchTab(1) does not touch the pages, as it shows them for tab 4 alone; this sets the first
    // page and fills in the counts.
    showPage(1);
    return true;
}

void PopStoreWin::loadRes() {
    const bool audit = Global::setAuditVer.load() == 1;
    const bool hidePrices = window_kit::isPayFontHidden();
    // Goes through the whole tree, because the price labels share a name prefix and the buy
    // pictures are recognised by their file.
    walk(this, [&](Node* node) {
        if (hidePrices && startsWith(node->getName(), kPricePrefix)) node->setVisible(false);
        // Placed after the price check, since hiding prices does not depend on this switch.
        if (!audit) return;
        // An image view must match the file name exactly; a sprite is matched on the end of its
        // texture path, which allows for a folder in front.
        if (auto* image = dynamic_cast<ImageView*>(node); image && image->getRenderFile() == kBuyPicture) {
            image->loadTexture(kGetPicture);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node);
                   sprite && endsWith(sprite->getTexturePath(), kBuyPicture)) {
            sprite->setTexture(kGetPicture);
        }
    });
}

void PopStoreWin::wireButtons() {
    using window_kit::wire;
    wire(*this, "tab_1", [this](Ref* s, TouchType t) { btGold(s, t); });
    wire(*this, "tab_2", [this](Ref* s, TouchType t) { btHeart(s, t); });
    wire(*this, "tab_3", [this](Ref* s, TouchType t) { btExp(s, t); });
    wire(*this, "tab_4", [this](Ref* s, TouchType t) { btProp(s, t); });
    // The names made in these loops have to stay within the ranges itemOf() knows; a button beyond
    // them would click but buy nothing.
    for (int n = 1; n <= 4; ++n)
        wire(*this, "gold_" + std::to_string(n), [this](Ref* s, TouchType t) { btBuy1(s, t); });
    for (int n = 1; n <= 3; ++n)
        wire(*this, "ap_" + std::to_string(n), [this](Ref* s, TouchType t) { btBuy2(s, t); });
    for (int n = 1; n <= 4; ++n)
        wire(*this, "exp_" + std::to_string(n), [this](Ref* s, TouchType t) { btBuy3(s, t); });
    for (int n = 1; n <= 7; ++n)
        wire(*this, "prop_" + std::to_string(n), [this](Ref* s, TouchType t) { btBuy4(s, t); });
    wire(*this, "help", [this](Ref* s, TouchType t) { btHelp(s, t); });
    wire(*this, "switch", [this](Ref* s, TouchType t) { switchPage(s, t); });
    wire(*this, "com_back", [this](Ref* s, TouchType t) { close(s, t); });
}

void PopStoreWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

// --- Tabs and pages ----------------------------------------------------------------------------------

void PopStoreWin::switchTab(int tab) {
    // An unknown tab changes nothing, so the current one stays selected.
    if (tab < 1 || tab > kTabCount) return;
    _tab = tab;
    for (int k = 1; k <= kTabCount; ++k) {
        visible("Node_" + std::to_string(k), k == tab);
        visible("selected_" + std::to_string(k), k == tab);
    }
    const bool props = tab == 4;
    visible("help", props);
    visible("switch", props);
    // Returns to the page last shown on this tab and brings its counts up to date.
    if (props) showPage(_page);
    // Repeated on each visit, because the limit may have been passed since the window opened.
    if (tab == 2) hideBuyMaxApEntrance();
}

void PopStoreWin::showPage(int page) {
    // Anything but 2 counts as page 1, so exactly one page and its matching arrow are visible.
    _page = page == 2 ? 2 : 1;
    visible("page_1", _page == 1);
    visible("next", _page == 1);
    visible("page_2", _page == 2);
    visible("last", _page == 2);
    showPropCnt();
}

void PopStoreWin::switchPage(Ref* sender, TouchType type) {
    if (window_kit::releasedWithClick(sender, type)) showPage(_page == 1 ? 2 : 1);
}

void PopStoreWin::showPropCnt() {
    UserData* profile = UserData::getInstance();
    for (const auto& count : kPropCounts) {
        // Labels show units times perUnit: three of prop 6 appear as 15 under "xingjunling_cnt".
        setValue(std::string(count.node) + "_cnt",
                 std::to_string(profile->getPropsCnt(count.prop) * count.perUnit));
    }
}

void PopStoreWin::hideBuyMaxApEntrance() {
    // The limit itself still keeps the entrance; it goes once the value is above it. Nothing here
    // makes it visible again.
    if (UserData::getInstance()->getAddMaxApTime() <= kMaxApEntranceLimit) return;
    for (const char* name : {"item_bg_apmax", "ap_3", "BitmapFontLabel_14_2_1_1"}) visible(name, false);
}

// --- Buttons -------------------------------------------------------------------------------------------

namespace {
bool tabTouched(BaseUI::TouchType type) {
    // Tabs react as soon as they are touched, unlike the goods buttons, which wait for the
    // release.
    if (type != BaseUI::TouchType::BEGAN) return false;
    SoundMgr::getInstance()->playSound(Sound::Click);
    return true;
}
}  // namespace

void PopStoreWin::btGold(Ref*, TouchType type) {
    if (tabTouched(type)) switchTab(1);
}

void PopStoreWin::btHeart(Ref*, TouchType type) {
    if (tabTouched(type)) switchTab(2);
}

void PopStoreWin::btExp(Ref*, TouchType type) {
    if (tabTouched(type)) switchTab(3);
}

void PopStoreWin::btProp(Ref*, TouchType type) {
    if (tabTouched(type)) switchTab(4);
}

// The four buying handlers do the same thing, as the pressed button's name already tells the
// goods.
void PopStoreWin::btBuy1(Ref* sender, TouchType type) {
    buy(sender, type);
}

void PopStoreWin::btBuy2(Ref* sender, TouchType type) {
    buy(sender, type);
}

void PopStoreWin::btBuy3(Ref* sender, TouchType type) {
    buy(sender, type);
}

void PopStoreWin::btBuy4(Ref* sender, TouchType type) {
    buy(sender, type);
}

void PopStoreWin::buy(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Node*>(sender);
    // Ignoring presses while an answer is due also protects _bought, which must still name the
    // item that the answer is about.
    if (!button || !window_kit::releasedWithClick(sender, type) || hasLeft() || isAwaitingAnswer()) return;
    const Item item = itemOf(button->getName());
    if (item.kind == PopBuyType::None) return;
    // Stored before ordering, since a gold purchase runs the success handler inside buyWithGold().
    _bought = button->getName();
    if (item.goldProp == 0) {
        askFor(item.kind, item.shopId);
        return;
    }
    // A success answers at once, through the "OrderSuccess" the gold purchase sends.
    if (!buyWithGold(item.goldProp, item.count, item.goldPrice)) {
        // Nothing was bought, so the gold packs are offered; the store itself does not leave.
        PublicPopWin::showBuyGold(BuyGoldShowFrom::WorldMap, nullptr);
    }
}

void PopStoreWin::btHelp(Ref* sender, TouchType type) {
    if (window_kit::releasedWithClick(sender, type)) PublicPopWin::showHelpWin(1);
}

void PopStoreWin::btBackCallBack() {
    if (hasLeft()) return;
    // Holds the window until the callback has returned, even if leave() drops the last other
    // reference.
    RefPtr<PopStoreWin> keep(this);
    leave();
    if (_callback) {
        // Moved out and cleared before the call, so the member cannot start it a second time.
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}

// --- Answers -------------------------------------------------------------------------------------------

void PopStoreWin::onUserPaySuccess() {
    // Uses _bought, which still holds the name of the button this answer belongs to.
    getAwardsEffect();
    showPropCnt();
    hideBuyMaxApEntrance();
    showSuccessPicture();
}

void PopStoreWin::onUserPayFailed() {}

void PopStoreWin::getAwardsEffect() {
    const Item item = itemOf(_bought);
    if (item.kind == PopBuyType::None) return;
    // Made at the first purchase and reused afterwards. It is a child of the window, so the effect
    // plays over the open store.
    Node* layer = getChildByName(kEffectLayer);
    if (!layer) {
        layer = Node::create();
        addChild(layer, kEffectZ, kEffectLayer);
    }
    // The last argument is empty because no closing step follows the effect here.
    goods_effect::play(layer,
                       {{item.picture, window_kit::worldCentre(getWidgetByName(_bought)), item.amount}}, {});
}

void PopStoreWin::showSuccessPicture() {
    // After quick purchases an earlier picture may still be up; it is removed so that two do not
    // overlap and the name stays unique.
    if (Node* old = getChildByName(kSuccessName)) old->removeFromParent();
    Sprite* picture = Sprite::create(kSuccessPicture);
    picture->setPosition(kSuccessPoint);
    // One level above the effect layer, 21 against 20, so flying goods pass behind it.
    addChild(picture, kEffectZ + 1, kSuccessName);
    // The picture takes itself away after kSuccessSeconds, so no other code has to remember it.
    picture->runAction(Sequence::create(DelayTime::create(kSuccessSeconds), RemoveSelf::create()));
}
