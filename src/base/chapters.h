#pragma once
// The chapters of the game: 52 levels in four chapters of 10, 12, 15 and 15 levels, numbered
// 1..52 over the whole game, and the label that names a level by chapter and position ("2-4" is
// the fourth level of chapter 2). The level files, the profile and the map all count this way.

#include <string>

namespace chapters {

constexpr int kLevelCount = 52;   // levels in the game
constexpr int kChapterCount = 4;  // chapters in the game

// Chapter 1..4 of level id; below 1 gives 1, above 52 gives 4.
int chapterOf(int id);
// Number of levels in chapter (10, 12, 15, 15); -1 outside 1..4.
int levelsIn(int chapter);
// Levels in all chapters before chapter (0 for chapter 1).
int levelsBefore(int chapter);
// 1-based position of level id inside its chapter (id minus the levels of earlier chapters).
int positionInChapter(int id);
// "chapter-position" of level id; "1-0" outside 1..52.
std::string label(int id);

}  // namespace chapters
