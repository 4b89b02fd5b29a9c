package com.vroomly.game;

/**
 * The app's main activity as the native library sees it. This desktop build has no
 * ad network: it counts the requests so the native side can be checked.
 */
public final class AppActivity {
    private static int fullScreenAds;

    private AppActivity() {}

    public static synchronized void showFullScreenAd() {
        ++fullScreenAds;
    }

    public static synchronized int fullScreenAdCount() {
        return fullScreenAds;
    }
}
