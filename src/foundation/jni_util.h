#pragma once
// The game's calls into the host class "IAPJni" (through the installed HostBridge). A method the
// host does not have is logged; an order then fails at once. Safe from any thread.

class JniUtil {
public:
    // Starts a real-money order: "orderShop" (IIIII)V. wait: seconds until the same item may be
    // bought again (negative when it may be bought now).
    static void callJni(int type, int shopId, int cnt, int source, int wait);
    static void showDialog();                         // the host's exit dialog: "showQuitDialog" ()V
    static void stat(int kind, int a, int b, int c);  // a statistics event: "Stat" (IIII)V
    static void moreGame();                           // the more-games page: "moreGame" ()V
    static void duihuanPackage();                     // the redeem-code page: "duihuanPackage" ()V
};
