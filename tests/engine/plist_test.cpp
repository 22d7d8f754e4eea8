/*
 * Checks that FileUtils writes a ValueMap as an XML plist and reads plists back, from files and
 * from memory, with values, types and key order intact. The tests share one FileUtils singleton,
 * so the fixture resets it around each test and points its resource root at a temporary directory;
 * relative names such as "list.plist" are then found among files the test has just written. One
 * group sends values out and back or inspects the written text, and another feeds in hand-written
 * XML. The failure tests hold the readers to one contract: bad input yields an empty container and
 * exactly one log line naming the source.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The directory is a member, so it exists before SetUp hands its path to FileUtils and is
// destroyed only after TearDown has reset the singleton.
class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the root is set, as the other order could lose the new root.
        files().resetForTests();
        files().setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override { files().resetForTests(); }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir dir;
};

// Lists the keys in iteration order. The tests compare this list as well as the maps, so a change
// of order is caught even if map equality does not look at order.
std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

// Builds a map in which nearly every entry is an edge case for the writer or the reader. Add a new
// kind of value here to have it covered by the round trip.
ValueMap sampleProfile() {
    ValueMap weapon;
    weapon["name"] = "sword";
    weapon["power"] = 12;
    ValueMap nested;
    nested["weapon"] = weapon;
    nested["empty"] = ValueMap();

    ValueMap m;
    m["version"] = 3;
    m["negative"] = -17;
    m["zero"] = 0;
    // The two ends of the int range: a reader that builds the magnitude first and negates it
    // afterwards would overflow on INT_MIN.
    m["largest"] = INT_MAX;
    m["smallest"] = INT_MIN;
    // 0.1 has no exact binary form, so the written text needs enough digits to give back the same
    // float, not just a near one.
    m["ratio"] = 0.1f;
    m["volume"] = 1.5f;
    // A double may need up to 17 significant digits to survive as text; fewer would fail the exact
    // comparison in the round trip test.
    m["precise"] = 1.0 / 3.0;
    m["music"] = true;
    m["sound"] = false;
    m["title"] = "Tom & \"Jerry\" <3> 'q'";
    // Written without escaping, this text would close its own element and open a second one.
    m["markup"] = "</string><string>";
    // Padding and the lone blank below catch a reader that trims strings or drops text made only
    // of whitespace.
    m["spaces"] = "  padded  ";
    m["blank"] = " ";
    // XML parsers turn a raw "\r\n" or "\r" into "\n", so the carriage returns survive only if the
    // writer escapes them.
    m["lines"] = "one\r\ntwo\rthree\n";
    m["nothing"] = "";
    // These are UTF-8 bytes. A hex escape runs on while hex digits follow, and here the "j" and
    // the space end it in time.
    m["unicode"] = "d\xc3\xa9j\xc3\xa0 vu";
    // One array mixes integers, a nested array, a real and a dictionary, so element types must be
    // kept one by one.
    m["stars"] = ValueVector{3, 2, Value(ValueVector{"a", true}), 0.25f, Value(weapon)};
    m["noStars"] = ValueVector{};
    m["inventory"] = nested;
    return m;
}

TEST_F(PlistTest, RoundTripKeepsEveryValueAndKeyOrder) {
    const ValueMap original = sampleProfile();
    const std::string path = dir.file("user.xml");
    ASSERT_TRUE(files().writeValueMapToFile(original, path));

    const ValueMap back = files().getValueMapFromFile(path);
    // Equality covers all values at once; the checks after it pin down order and types, and give a
    // narrower message when one of them breaks.
    EXPECT_EQ(back, original);
    EXPECT_EQ(keysOf(back), keysOf(original));
    EXPECT_EQ(keysOf(back.at("inventory").asValueMap()), (std::vector<std::string>{"weapon", "empty"}));
    EXPECT_EQ(keysOf(back.at("inventory").asValueMap().at("weapon").asValueMap()),
              (std::vector<std::string>{"name", "power"}));
    // Types survive the trip: integers stay integers, numbers with fractions come back as reals.
    EXPECT_EQ(back.at("version").getType(), Value::Type::INTEGER);
    EXPECT_EQ(back.at("music").getType(), Value::Type::BOOLEAN);
    // Exact equality is intended: a tolerance would hide digits lost in writing.
    EXPECT_EQ(back.at("ratio").asFloat(), 0.1f);
    EXPECT_EQ(back.at("precise").asDouble(), 1.0 / 3.0);
    EXPECT_EQ(back.at("spaces").asString(), "  padded  ");
    EXPECT_EQ(back.at("blank").asString(), " ");
    EXPECT_EQ(back.at("lines").asString(), "one\r\ntwo\rthree\n");
}

TEST_F(PlistTest, WrittenDocumentIsAnXmlPlist) {
    ValueMap m;
    m["b"] = 1;
    m["a"] = 2.5f;
    m["flag"] = true;
    m["text"] = "x<y & z>w";
    // A null Value has no plist element, so the entry must vanish together with its key.
    m["skipped"] = Value();
    const std::string xml = files().valueMapToXml(m);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: nothing may precede the XML declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<integer>1</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<real>2.5</real>"), std::string::npos);
    EXPECT_NE(xml.find("<true />"), std::string::npos);
    EXPECT_NE(xml.find("x&lt;y &amp; z&gt;w"), std::string::npos);
    EXPECT_EQ(xml.find("skipped"), std::string::npos) << "a null value has nothing to write";
    // "b" was inserted first and must be written first, so the output follows insertion order and
    // is not sorted.
    EXPECT_LT(xml.find("<key>b</key>"), xml.find("<key>a</key>"));
}

TEST_F(PlistTest, ReadsEveryElementKindOfAHandWrittenFile) {
    dir.write("Plist/text.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment between elements is fine -->
<dict>
    <key>count</key>  <integer> 42 </integer>
    <key>big</key><integer>4294967296</integer>
    <key>scale</key><real>-0.5</real>
    <key>whole</key><real>3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC</data>
    <key>cdata</key><string><![CDATA[a < b]]></string>
    <key>entity</key><string>&#x41;&lt;</string>
    <key>emptyString</key><string/>
    <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><false/></dict></array>
</dict>
</plist>)");
    const ValueMap m = files().getValueMapFromFile("Plist/text.plist");
    // The element text is " 42 ", so blanks around a number are ignored, unlike blanks in a
    // string.
    EXPECT_EQ(m.at("count"), Value(42));
    // An integer beyond the int range is kept whole rather than cut.
    EXPECT_EQ(m.at("big").asDouble(), 4294967296.0);
    EXPECT_EQ(m.at("scale"), Value(-0.5));
    // The text "3" has no fraction, yet it is valid in a real element and converts to an int.
    EXPECT_EQ(m.at("whole").asInt(), 3);
    EXPECT_EQ(m.at("on"), Value(true));
    EXPECT_EQ(m.at("off"), Value(false));
    // Dates and data blocks have no Value type of their own here; both arrive as strings holding
    // the element's text unchanged.
    EXPECT_EQ(m.at("when"), Value("2024-01-02T03:04:05Z"));
    EXPECT_EQ(m.at("blob"), Value("AAEC"));
    EXPECT_EQ(m.at("cdata"), Value("a < b"));
    // Covers a numeric reference, where hex 41 is "A", and a named one.
    EXPECT_EQ(m.at("entity"), Value("A<"));
    EXPECT_EQ(m.at("emptyString"), Value(""));
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_EQ(list[2].asValueMap().at("k"), Value(false));
    EXPECT_EQ(keysOf(m).front(), "count");
    EXPECT_EQ(keysOf(m).back(), "list");
}

TEST_F(PlistTest, ArrayRootReadsAsAVector) {
    // There is no XML declaration or DOCTYPE, so the reader must accept a bare plist element.
    dir.write("list.plist",
              "<plist version=\"1.0\"><array><string>a</string><integer>2</integer><array/></array></plist>");
    const ValueVector v = files().getValueVectorFromFile("list.plist");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], Value("a"));
    EXPECT_EQ(v[1], Value(2));
    EXPECT_EQ(v[2].getType(), Value::Type::VECTOR);

    // The capture starts after the successful read, so it counts just the line from the mismatch:
    // an array root asked for as a dictionary.
    LogCapture log;
    EXPECT_TRUE(files().getValueMapFromFile("list.plist").empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("list.plist"), 1);
}

// The label becomes the file name and is printed when a check fails, so it has to be unique and
// fit for a path.
struct BadFile {
    const char* label;
    std::string contents;
};

TEST_F(PlistTest, BadFilesGiveAnEmptyDictionaryAndOneLineNamingTheFile) {
    const std::string deep(5000, '<');  // not XML at all
    // Builds well-formed XML with 2000 arrays inside each other. Nothing but the depth is wrong,
    // so the reader must limit nesting instead of following it down.
    std::string nested = "<plist><dict><key>k</key>";
    for (int i = 0; i < 2000; ++i) nested += "<array>";
    for (int i = 0; i < 2000; ++i) nested += "</array>";
    nested += "</dict></plist>";
    // The cases range from no bytes at all to valid XML of the wrong shape. The "garbage" entry
    // passes its length of 18 because it contains zero bytes, at which a plain C string would end.
    const std::vector<BadFile> cases = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</int"},
        {"unclosed", "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"},
        {"wrong_root", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
        {"string_root", "<plist version=\"1.0\"><string>x</string></plist>"},
        {"empty_plist", "<plist version=\"1.0\"></plist>"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"angles", deep},
        {"key_without_value", "<plist><dict><key>a</key></dict></plist>"},
        {"value_without_key", "<plist><dict><integer>1</integer></dict></plist>"},
        {"unknown_element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        {"bad_integer", "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>"},
        {"bad_real", "<plist><dict><key>a</key><real>one</real></dict></plist>"},
        {"too_deep", nested},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("bad/") + c.label + ".plist";
        dir.write(name, c.contents);
        // A fresh capture for each case keeps the count of one line from mixing with the cases
        // before it.
        LogCapture log;
        const ValueMap m = files().getValueMapFromFile(name);
        EXPECT_TRUE(m.empty()) << c.label;
        EXPECT_EQ(log.lines().size(), 1u) << c.label;
        EXPECT_EQ(log.count(name), 1) << c.label;
    }
}

TEST_F(PlistTest, MissingFileGivesAnEmptyDictionaryAndOneLine) {
    LogCapture log;
    EXPECT_TRUE(files().getValueMapFromFile("target/targets.plist").empty());
    // The vector reader follows the same contract, so two failed reads make two lines, one for
    // each name.
    EXPECT_TRUE(files().getValueVectorFromFile("target/list.plist").empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count("target/targets.plist"), 1);
    EXPECT_EQ(log.count("target/list.plist"), 1);
}

TEST_F(PlistTest, DataBufferIsParsedWithoutATrailingTerminator) {
    const std::string xml = "<plist><dict><key>n</key><integer>7</integer></dict></plist>GARBAGE";
    // Only the bytes up to the end of </plist> are handed over.
    const ValueMap m = files().getValueMapFromData(xml.data(), xml.size() - 7, "buffer");
    EXPECT_EQ(m.at("n"), Value(7));
    LogCapture log;
    // A null pointer with size 0 counts as bad input, and the third argument is the name used in
    // the log line.
    EXPECT_TRUE(files().getValueMapFromData(nullptr, 0, "nothing").empty());
    EXPECT_EQ(log.count("nothing"), 1);
}

}  // namespace
