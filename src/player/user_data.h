#pragma once
// The player's profile: energy and its regeneration clock, gold, gem, experience, props, stars
// per level, hero-piece ranks, chest and story progress, purchase counters, first-time flags and
// the two sound switches. Saved whole to "user.xml" in the writable directory (crash-safe, see
// player/profile_file.h), or wherever player/profile_store.h says. Game thread only: other threads post to the goods channel instead.
// Every change of gold, gem, experience, energy, maximum energy and props is announced on the
// event bus ("DC_Gold", "DC_Gem", "DC_Exp", "DC_AP", "DC_MaxAP", "DC_Props") with the change.

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/value.h"

class UserData : public engine::Ref {
public:
    static constexpr int kApInterval = 900;       // seconds per regenerated energy point
    static constexpr int kPurchasableItems = 13;  // items 1..13 with a remembered buy time
    static constexpr int kGiftPacks = 4;          // gift packs 1..4 with a purchase count
    static constexpr const char* kFileName = "user.xml";

    // --- Lifecycle ---
    static UserData* getInstance();  // created and loaded (from the writable directory) on first use
    static void destroyInstance();   // deletes the profile without saving it
    void loadData();                 // reads the file (writing the defaults first if there is none)
    bool saveData();                 // writes every key; false (and one log line) if it failed
    // After a failed save: "cannot save the profile to <path>: <file>: <system's reason>";
    // empty after a save that worked.
    const std::string& lastSaveError() const { return _lastSaveError; }
    void timer(float dt);            // the energy clock, every 1.0 s (dt is not used); see clampApTimeToNow
    const std::string& getFilePath() const { return _path; }

    // --- Energy (points; times in whole seconds since the epoch) ---
    int getAP() const { return _ap; }
    void addAP(int n);  // no cap; nothing while energy is infinite
    bool subAP(int n);  // false (nothing changed) if fewer than n; starts the clock at the cap
    int getMaxAP() const { return _apMax; }
    void addMaxAP(int n);          // raises the cap by n
    int getNextAddApTime() const;  // seconds until the next point; 0 when full or infinite, -1 if overdue
    int getApTime() const { return _apTime; }  // time from which the next point is counted
    bool isApInfinite() const { return _apInfinite; }
    void setApInfinite(bool infinite) { _apInfinite = infinite; }
    virtual int getAddMaxApTime() const;  // maximum-energy purchases made
    virtual void setAddMaxApTime(int count);

    // --- Currencies ---
    int getGold() const { return _gold; }
    void addGold(int n);  // any sign
    bool subGold(int n);  // false (nothing changed) if there is less than n
    int getGem() const { return _gem; }
    void addGem(int n);
    bool subGem(int n);
    int getExp() const { return _exp; }
    void addExp(int n);
    bool subExp(int n);

    // --- Props (ids 1..Sys::getMaxPropsId()) ---
    int getPropsCnt(int id);       // 0 for an unknown id; a negative count is stored as 0
    void addProps(int id, int n);  // saves; nothing for an unknown id
    bool subProps(int id, int n);  // saves; false if unknown or fewer than n

    // --- Stars (levels 1..52; the list holds the won levels 1..k in order) ---
    int getMapStar(int level) const;        // 0 for a level not won
    void setMapStar(int level, int stars);  // keeps the best; the first win of a level gives 1 energy
    int getNextMapId() const;               // first level not won yet (k + 1)
    int getStars() const;                   // stars of all levels
    void setOldMapStar();                   // snapshot of the list before a result is stored
    int getOldMapStar(int level) const;     // like getMapStar, on the snapshot
    int getOldNextMapId() const;            // like getNextMapId, on the snapshot

    // --- Hero pieces (ids 1..Sys::getMaxPieceId()) ---
    std::vector<int> getPieces() const { return _pieces; }  // rank of each piece, piece 1 first
    bool upPiece(int id);  // one rank up (list and catalogue); false for an unknown id or at rank 10

    // --- Chests and stories ---
    engine::ValueVector getBoxStatus();  // one "111"-style entry per chapter (filled in when empty)
    void setBoxStatus(const engine::ValueVector& status);
    int getChapterStoryStatus(unsigned chapter) const;  // 0 outside 1..list length
    void setChapterStoryStatus(const std::vector<int>& status);

    // --- Levels opened ---
    int getUnlockMapId() const { return _unlockMapId; }
    void setUnlockMapId(int id) { _unlockMapId = id; }
    int getOpenMapId() const { return _openMapId; }
    void setOpenMapId(int id);  // keeps the largest id given

    // --- Purchases ---
    int getBuyedGift() const { return _buyedGift; }
    void addBuyedGift() { ++_buyedGift; }
    int getDailyBuyDate() const { return _dailyBuyDate; }
    void setDailyBuyDate(int yyyymmdd);  // counts a daily-offer purchase on that day
    int getBuyDailyCnt() const { return _buyDailyCnt; }
    int gettotalBuyDailyCnt() const { return _totalBuyDailyCnt; }
    void setBuyItemTime(int item);              // remembers now for item 1..13
    int getBuyItemTime(int item) const;         // last purchase time of item 1..13 (seconds), else 0
    void setbuyGiftPackList(int pack);          // one more purchase of pack 1..4
    int getUserBuyGiftPackCnt(int pack) const;  // purchases of pack 1..4, else 0
    void setBuyYiFenQian(bool bought) { _buyYiFenQian = bought; }  // the one-cent pack
    bool getBuyYiFenQian() const { return _buyYiFenQian; }
    void addBuyPackageCnt() { ++_buyPackageCnt; }
    int getBuyPackageCnt() const { return _buyPackageCnt; }

    // --- First-time flags and sound switches, read and written by their users ---
    bool isFirstEnterGame = true;
    bool isFirstPassChapter = true;
    bool isFirstPopStrengthen = false;
    bool isFirstPopBuyGold = true;
    bool isFirstFail = true;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool buyGoldDiscount = true;

protected:
    UserData();
    ~UserData() override = default;

private:
    bool init();
    void setDefaults();
    engine::ValueMap toValueMap() const;
    void fromValueMap(const engine::ValueMap& dict);  // checks every value; see user_data.cpp
    void clampApTimeToNow();                          // an energy clock in the future restarts now
    bool isPropId(int id) const { return id >= 1 && id <= static_cast<int>(_props.size()); }

    std::string _path;
    std::string _lastSaveError;
    int _addMaxApTime = 0;
    int _sceneId = 1;
    int _ap = 5;
    int _apTime = 0;
    int _apMax = 5;
    bool _apInfinite = false;
    int _today = 0;
    std::vector<int> _mapStars;
    std::vector<int> _oldMapStars;
    std::vector<int> _props;
    std::vector<int> _propsBuyTime;
    std::vector<int> _buyGiftPackList;
    int _gold = 50;
    int _gem = 0;
    int _exp = 10;
    int _buyedGift = 0;
    int _dailyBuyDate = 0;
    int _buyDailyCnt = 0;
    int _totalBuyDailyCnt = 0;
    int _unlockMapId = 15;
    int _openMapId = 0;
    std::vector<int> _pieces;
    engine::ValueVector _boxStatus;
    std::vector<int> _chapterStoryStatus;
    bool _buyYiFenQian = false;
    int _buyPackageCnt = 0;
};
