#pragma once
// The Chartboost ad service. Static only.

class ChartBoostHelper {
public:
    ChartBoostHelper() = delete;

    static void init();
    // The more-games page, placed at "MoreApp". Not paced.
    static void showMoreGamesAds();
};
