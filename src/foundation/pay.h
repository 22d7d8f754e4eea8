#pragma once
// The game side of buying: real-money orders started through the host, the goods credited when
// the host reports success (posted to the goods channel, so the host's thread never touches the
// profile), and props bought with gold on the game thread.

// Purchase kinds and what orderSuccess credits for each shopId.
enum class PopBuyType : int {
    None = 0,
    Gold = 1,         // 1: 3000 gold, 2: 10000, 3: 18000, 4: 40000
    Energy = 2,       // 1: 5 energy, 2: 15
    GiftPack = 3,     // packs 1..3: energy, props and gold
    MaxEnergy = 4,    // +2 maximum energy; also the kind of props bought with gold
    Kind5 = 5,        // nothing of its own
    Prop6Pack = 6,    // 1: 2 of prop 6, 2: 5
    OneCentPack = 7,  // 1000 gold, once per player
    Prop1Pack = 8,    // 4 of prop 1
    Prop3Pack = 9,    // 2 of prop 3
    ExpPack = 10,     // 1: 150 experience, 2: 450, 3: 900, 4: 2500
};

class Pay {
public:
    static constexpr int kRepeatWait = 15;  // seconds before the same item may be bought again

    // The order waiting for the host's answer (all 0 when none).
    struct PendingOrder {
        int popBuyType = 0;
        int shopId = 0;
        int cnt = 0;
        int source = 0;
    };

    // --- Real money (any thread for the results) ---
    // Remembers the order and asks the host to take it (game thread). A one-cent pack already
    // bought, or already ordered and unanswered, is refused: one log line and "OrderFailed".
    static void order(PopBuyType kind, int shopId, int cnt, int source);
    // Posts the goods of the order; kind and shopId 0 mean the pending order, which is taken: of
    // several answers at once only one credits it. An answer that names an order credits that
    // order and clears the pending one only when it is the same kind and shopId.
    static void orderSuccess(int kind, int shopId, int cnt, int source);
    // Clears the pending order and posts "OrderFailed".
    static void orderFailed();
    static PendingOrder pendingOrder();

    // --- Gold (game thread) ---
    // Props for gold (kind MaxEnergy only): spends gold, adds the props, sends "OrderSuccess".
    // False, and nothing changes, for another kind, an unknown prop or too little gold.
    static bool orderPropsByGold(PopBuyType kind, int propId, int count, int gold);

private:
    static void postGoods(int kind, int shopId, int source);
};
