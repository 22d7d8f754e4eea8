#pragma once
// LayoutLoader: builds node trees and their timelines from layout files - our own JSON format,
// kept in files with the content names the game uses ("pellmoorUI/StartGame.csb",
// "export/item/item_0_10.csb"); docs/layout-format.md describes it.
//
//   Node* node = LayoutLoader::createNode("export/item/item_0_9.csb");
//   ActionTimeline* timeline = LayoutLoader::createTimeline("export/item/item_0_9.csb");
//   node->runAction(timeline);
//   timeline->setLastFrameCallFunc([node] { node->removeFromParent(); });
//   timeline->gotoFrameAndPlay(0, false);
//
// A file is read and parsed once and kept by full path until FileUtils forgets its lookups
// (new search paths, a file written through it, purgeCachedEntries); see file_utils.h.
//
// Failures: a missing, empty, truncated or malformed file (not JSON, no "root" node) gives null
// and exactly one log line naming the file. Smaller faults - a property of the wrong type, a
// negative size, an unknown node type, a missing included layout - give a sane tree (the value
// left at its default, an unknown type loaded as a plain Node, a missing include as an empty
// Node) and one log line for the whole file that names it and its first faults.

#include <string>

#include "engine/action_timeline.h"
#include "engine/node.h"

namespace engine {

class LayoutLoader {
public:
    static constexpr int kMaxDepth = 64;  // nodes nested deeper (children, stencils, includes) are cut off

    // --- From files (content paths, through the search paths) -----------------------------------
    static Node* createNode(const std::string& path);  // autoreleased tree, or null
    // The file's timeline (an empty one, duration 0, when the file has none), or null.
    static ActionTimeline* createTimeline(const std::string& path);

    // --- From memory (tests and the fuzzer); nameForLog stands for the file in log lines -------
    static Node* createNodeFromData(const char* data, std::size_t size, const std::string& nameForLog);
    static ActionTimeline* createTimelineFromData(const char* data, std::size_t size,
                                                  const std::string& nameForLog);
};

}  // namespace engine
