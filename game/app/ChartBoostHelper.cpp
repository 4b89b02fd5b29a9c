/*
 * Passes the game's Chartboost requests on to the plug-in client.
 */
#include "app/ChartBoostHelper.h"

#include "app/plugins/Chartboost.h"

void ChartBoostHelper::init() { plugin::Chartboost::init(); }

void ChartBoostHelper::showMoreGamesAds() { plugin::Chartboost::show("MoreApp"); }
