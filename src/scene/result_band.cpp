/*
 * Writes the score and one line per used target into a result window's panel. fill() takes the
 * state from the live board and the progress from the board view, and works downward from the
 * given top. amountWords() chooses the wording and bandText() places each text. Everything is
 * added as a child of the panel, so a second call would add a second set.
 */
#include "scene/result_band.h"

#include <string>

#include "foundation/global.h"
#include "board/board.h"
#include "engine/image_view.h"
#include "engine/node.h"
#include "engine/text.h"
#include "scene/board_view.h"
#include "scene/level_targets.h"

using namespace engine;

namespace {

constexpr float kLineHeight = 36.f;
constexpr float kScoreSize = 26.f;
constexpr float kTargetSize = 22.f;
constexpr float kIconX = -170.f;
constexpr float kTextX = -140.f;
constexpr float kIconHeight = 30.f;
const Color4B kInk(60, 38, 24, 255);    // dark brown on the cream band
const Color4B kDone(16, 76, 26, 255);   // dark green: the target is met

Text* bandText(Node* panel, const std::string& words, float size, const Color4B& colour, float x, float y,
               const Vec2& anchor) {
    Text* text = Text::create(words, "", size);
    text->setTextColor(colour);
    text->setAnchorPoint(anchor);
    text->setPosition(Vec2(x, y));
    panel->addChild(text, 2);
    return text;
}

// "3/8" reads as it is; a bare count is what is still left.
std::string amountWords(const BoardView::TargetProgress& target) {
    // done is tested first, so a met target reads "done" even when its amount has the "3/8" form.
    if (target.done) return "done";
    if (target.amount.find('/') != std::string::npos) return target.amount;
    return target.amount + " left";
}

}  // namespace

namespace result_band {

void fill(Node* panel, float top) {
    BoardView* view = Global::boardView;
    Board* board = Board::getInstance();
    // All four are needed further down, the level description by reference; if one is missing the
    // panel stays as it was.
    if (!panel || !view || !board || !board->state().sysMap) return;
    // With top 0 the score is centred at -27 and the targets follow at -63, -99 and -135.
    float y = top - kLineHeight * 0.75f;
    Text* score = bandText(panel, "Score  " + std::to_string(board->state().score), kScoreSize, kInk, 0.f, y, Vec2(0.5f, 0.5f));
    score->setName("resultScore");
    for (int slot = 1; slot <= level_targets::kSlots; ++slot) {
        const BoardView::TargetProgress target = view->targetProgress(slot);
        // Skipping before y moves leaves no gap: with slots 1 and 3 used, they stand at -63 and
        // -99. The node names keep the slot number, so the second line is still "resultTarget3".
        if (target.kind == 0) continue;
        y -= kLineHeight;
        const std::string n = std::to_string(slot);
        auto* icon = ImageView::create(target.picture);
        const float h = icon->getContentSize().height;
        // Brings pictures of any size to the same height, so one 60 high gets scale 0.5. An empty
        // picture has height 0 and must not be divided by.
        if (h > 0.f) icon->setScale(kIconHeight / h);
        icon->setPosition(Vec2(kIconX, y));
        icon->setName("resultTargetIcon" + n);
        panel->addChild(icon, 2);
        const std::string words = level_targets::startWindowText(*board->state().sysMap, slot) + "  " +
                                  amountWords(target);
        // Anchored at its left edge, so lines of different length all start at the same x beside
        // their icons.
        bandText(panel, words, kTargetSize, target.done ? kDone : kInk, kTextX, y, Vec2(0.f, 0.5f))
            ->setName("resultTarget" + n);
    }
}

}  // namespace result_band
