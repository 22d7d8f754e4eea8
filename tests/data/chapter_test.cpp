// Chapter arithmetic: four chapters of 10, 12, 15 and 15 levels, and the "chapter-position"
// labels that name the level files.

#include <gtest/gtest.h>

#include "foundation/global.h"

namespace {

struct LevelPlace {
    int id;
    int chapter;
    int position;
    const char* label;
};

// Both ends of every chapter, plus the examples the level files and windows rely on.
const LevelPlace kPlaces[] = {
    {1, 1, 1, "1-1"},    {10, 1, 10, "1-10"}, {11, 2, 1, "2-1"},   {12, 2, 2, "2-2"}, {14, 2, 4, "2-4"},
    {22, 2, 12, "2-12"}, {23, 3, 1, "3-1"},   {37, 3, 15, "3-15"}, {38, 4, 1, "4-1"}, {52, 4, 15, "4-15"},
};

TEST(ChapterArithmetic, PlacesEveryChapterBoundary) {
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.id);
        EXPECT_EQ(Global::getCurrChapter(p.id), p.chapter);
        EXPECT_EQ(Global::getCheckIdInChapter(p.id), p.position);
        EXPECT_EQ(Global::getSpecificChapterAndCheckStr(p.id), p.label);
    }
}

TEST(ChapterArithmetic, ChapterSizesAndOutOfRange) {
    EXPECT_EQ(Global::getChapterCheckPointNum(1), 10);
    EXPECT_EQ(Global::getChapterCheckPointNum(2), 12);
    EXPECT_EQ(Global::getChapterCheckPointNum(3), 15);
    EXPECT_EQ(Global::getChapterCheckPointNum(4), 15);
    EXPECT_EQ(Global::getChapterCheckPointNum(0), -1);
    EXPECT_EQ(Global::getChapterCheckPointNum(5), -1);
    EXPECT_EQ(Global::getCurrChapter(-3), 1);
    EXPECT_EQ(Global::getCurrChapter(60), 4);
    EXPECT_EQ(Global::getSpecificChapterAndCheckStr(0), "1-0");
    EXPECT_EQ(Global::getSpecificChapterAndCheckStr(53), "1-0");
}

TEST(ChapterArithmetic, ZeroAndTheCurrentLevel) {
    const int saved = Global::currMapId;
    EXPECT_EQ(saved, 1) << "the current level starts at 1";
    Global::currMapId = 12;
    EXPECT_EQ(Global::getCurrChapter(0), 2);  // 0 asks for the current level
    EXPECT_EQ(Global::getChapterAndCheckStr(), "2-2");
    Global::currMapId = 52;
    EXPECT_EQ(Global::getChapterAndCheckStr(), "4-15");
    Global::currMapId = 99;
    EXPECT_EQ(Global::getChapterAndCheckStr(), "1-0");
    Global::currMapId = saved;
}

}  // namespace
