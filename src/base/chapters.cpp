/*
 * Finds a level's chapter and position by adding up one table of chapter sizes. Level 12 exceeds
 * the first total, 10, but not the second, 22, so it is in chapter 2 at 12 - 10 = 2: "2-2".
 */
#include "base/chapters.h"

#include <cstdio>

namespace chapters {

namespace {
constexpr int kChapterSizes[kChapterCount] = {10, 12, 15, 15};
}  // namespace

int levelsBefore(int chapter) {
    int total = 0;
    // Chapters above 4 stop at all 52 levels.
    for (int c = 1; c < chapter && c <= kChapterCount; ++c) total += kChapterSizes[c - 1];
    return total;
}

int chapterOf(int id) {
    int last = 0;
    for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
        last += kChapterSizes[chapter - 1];
        if (id <= last) return chapter;
    }
    return kChapterCount;
}

int levelsIn(int chapter) {
    if (chapter < 1 || chapter > kChapterCount) return -1;
    return kChapterSizes[chapter - 1];
}

int positionInChapter(int id) {
    return id - levelsBefore(chapterOf(id));
}

std::string label(int id) {
    if (id < 1 || id > kLevelCount) return "1-0";
    char text[16];
    std::snprintf(text, sizeof text, "%d-%d", chapterOf(id), positionInChapter(id));
    return text;
}

}  // namespace chapters
