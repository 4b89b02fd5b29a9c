package com.vroomly.game;

/** A main activity whose ad call takes an argument the native side does not pass. */
public final class AppActivity {
    private static int ads;

    private AppActivity() {}

    public static void showFullScreenAd(int placement) {
        ++ads;
    }

    public static int fullScreenAdCount() {
        return ads;
    }
}
